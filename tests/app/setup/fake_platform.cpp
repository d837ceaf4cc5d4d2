// The platform of the test build of the program: the permission is what IMLOVAR_FAKE_PERMISSION
// says ("granted", "file:PATH" for granted while PATH exists, or anything else for missing), a
// keyboard tap runs until it is stopped and sees no keys, and opening the permission settings
// appends a line to IMLOVAR_FAKE_OPENED_LOG. A change of the permission is reported the way a
// platform reports it, from the main loop.
#include <glib.h>

#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string_view>
#include <utility>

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
    if (permission == nullptr) return false;
    const std::string_view value = permission;
    if (value.starts_with("file:")) return std::filesystem::exists(value.substr(5));
    return value == "granted";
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
  std::string permission_hint() override { return "Grant the fake permission."; }
  void watch_trust(std::function<void()> changed) override {
    if (watch_ != 0) g_source_remove(watch_);
    changed_ = std::move(changed);
    trusted_ = queries_.accessibility_trusted();
    watch_ = g_timeout_add(50, &FakePlatform::look, this);
  }
  std::optional<std::filesystem::path> config_directory() const override {
    return platform::linux::xdg_config_directory();
  }

 private:
  static gboolean look(gpointer data) {
    auto* self = static_cast<FakePlatform*>(data);
    const bool trusted = self->queries_.accessibility_trusted();
    if (std::exchange(self->trusted_, trusted) != trusted && self->changed_) self->changed_();
    return G_SOURCE_CONTINUE;
  }

  NoPoster poster_;
  FakeQueries queries_;
  std::function<void()> changed_;
  bool trusted_ = false;
  guint watch_ = 0;
};

}  // namespace
}  // namespace imlovar::live

// Stands in for the build's factory: the linker takes this one and leaves the real one out.
namespace imlovar::platform {

std::unique_ptr<live::Platform> make_platform() { return std::make_unique<live::FakePlatform>(); }

}  // namespace imlovar::platform
