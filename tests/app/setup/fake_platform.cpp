// The platform of the test build of the program: the permission is what IMLOVAR_FAKE_PERMISSION
// says ("granted" or anything else for missing), a keyboard tap runs until it is stopped and sees
// no keys, and opening the permission settings appends a line to IMLOVAR_FAKE_OPENED_LOG.
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string_view>

#include "live/platform.hpp"
#include "platform/factory.hpp"
#include "platform/linux/xdg.hpp"

namespace imlovar::live {
namespace {

class IdleKeyboard final : public KeyboardSource {
 public:
  RunResult run(KeySink&, const std::function<void()>& ready) override {
    ready();
    std::unique_lock lock(mutex_);
    stopped_.wait(lock, [this] { return stop_; });
    return RunResult::Stopped;
  }
  void stop() override {
    std::lock_guard lock(mutex_);
    stop_ = true;
    stopped_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable stopped_;
  bool stop_ = false;
};

class NoPoster final : public EventPoster {
 public:
  std::unique_ptr<EventBatch> open() override { return nullptr; }
};

class FakeQueries final : public SystemQueries {
 public:
  bool secure_input_enabled() override { return false; }
  std::optional<std::string> frontmost_app_id() override { return std::nullopt; }
  bool accessibility_trusted() override {
    const char* permission = std::getenv("IMLOVAR_FAKE_PERMISSION");
    return permission != nullptr && std::string_view(permission) == "granted";
  }
  void open_accessibility_settings() override {
    if (const char* log = std::getenv("IMLOVAR_FAKE_OPENED_LOG")) {
      std::ofstream(log, std::ios::app) << "opened\n";
    }
  }
};

class FakePlatform final : public Platform {
 public:
  std::unique_ptr<KeyboardSource> make_keyboard_source() override {
    return std::make_unique<IdleKeyboard>();
  }
  EventPoster& poster() override { return poster_; }
  SystemQueries& queries() override { return queries_; }
  std::span<const std::string_view> blocked_app_ids() const override { return {}; }
  std::string_view permission_hint() const override { return "Grant the fake permission."; }
  std::optional<std::filesystem::path> config_directory() const override {
    return platform::linux::xdg_config_directory();
  }

 private:
  NoPoster poster_;
  FakeQueries queries_;
};

}  // namespace
}  // namespace imlovar::live

// Stands in for the build's factory: the linker takes this one and leaves the real one out.
namespace imlovar::platform {

std::unique_ptr<live::Platform> make_platform() { return std::make_unique<live::FakePlatform>(); }

}  // namespace imlovar::platform
