// Stands in for the platform backend until it is built: no keyboard tap, no permission.
#include "live/platform.hpp"

namespace imlovar::live {
namespace {

class NoKeyboard final : public KeyboardSource {
 public:
  RunResult run(KeySink&, const std::function<void()>&) override { return RunResult::NoTap; }
  void stop() override {}
  void reenable() override {}
};

class NoPoster final : public EventPoster {
 public:
  std::unique_ptr<EventBatch> open() override { return nullptr; }
};

class NoQueries final : public SystemQueries {
 public:
  bool secure_input_enabled() override { return false; }
  std::optional<std::string> frontmost_app_id() override { return std::nullopt; }
  bool accessibility_trusted() override { return false; }
  void open_accessibility_settings() override {}
};

class StubPlatform final : public Platform {
 public:
  std::unique_ptr<KeyboardSource> make_keyboard_source() override {
    return std::make_unique<NoKeyboard>();
  }
  EventPoster& poster() override { return poster_; }
  SystemQueries& queries() override { return queries_; }

 private:
  NoPoster poster_;
  NoQueries queries_;
};

}  // namespace

std::unique_ptr<Platform> make_platform() { return std::make_unique<StubPlatform>(); }

}  // namespace imlovar::live
