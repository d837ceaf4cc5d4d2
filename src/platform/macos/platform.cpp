// A thin adapter from the live pipeline's platform interfaces to the macOS classes.
#include "platform/macos/platform.hpp"

#include <array>
#include <cstdint>

#include "platform/macos/event_poster.hpp"
#include "platform/macos/keyboard_tap.hpp"
#include "platform/macos/system_queries.hpp"

namespace imlovar::platform::macos {
namespace {

class MacKeyboardSource final : public live::KeyboardSource {
 public:
  RunResult run(live::KeySink& sink, const std::function<void()>& ready) override {
    const auto result = tap_.run(
        [&sink](const Key& key) {
          // The pipeline still reads UTF-16: at most two units per scalar value.
          std::array<char16_t, 2 * KEY_TEXT_UNITS> units{};
          std::size_t length = 0;
          for (const char32_t c : key.text) {
            if (c < 0x10000) {
              units[length++] = static_cast<char16_t>(c);
            } else {
              units[length++] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
              units[length++] = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
            }
          }
          sink.on_key(live::KeyEvent{key.key_code, key.command, key.control,
                                     std::u16string_view(units.data(), length), false});
        },
        ready);
    switch (result) {
      case KeyboardTap::RunResult::NoTap:
        return RunResult::NoTap;
      case KeyboardTap::RunResult::NoRunLoop:
        return RunResult::NoRunLoop;
      case KeyboardTap::RunResult::Stopped:
        break;
    }
    return RunResult::Stopped;
  }
  void stop() override { tap_.stop(); }
  // The tap switches itself back on when the system disables it.
  void reenable() override {}

 private:
  KeyboardTap tap_;
};

// The pipeline hands over events one by one and then lets go of the batch: the whole burst is
// posted then, or nothing when any event could not be made.
class MacEventBatch final : public live::EventBatch {
 public:
  explicit MacEventBatch(std::unique_ptr<macos::EventBatch> batch) : batch_(std::move(batch)) {}
  // A batch let go without posting releases its events unposted.
  ~MacEventBatch() override {
    if (whole_) batch_->post();
  }

  bool key(std::int64_t key_code, bool down) override {
    if (key_code < 0 || key_code > 0xFFFF) whole_ = false;  // no such key: the burst is void
    return whole_ && batch_->prepare_key(static_cast<CGKeyCode>(key_code), down);
  }
  bool text(std::u16string_view text) override { return whole_ && batch_->prepare_text(text); }

 private:
  std::unique_ptr<macos::EventBatch> batch_;
  bool whole_ = true;
};

class MacEventPoster final : public live::EventPoster {
 public:
  std::unique_ptr<live::EventBatch> open() override {
    auto batch = macos::EventBatch::open();
    if (!batch) return nullptr;
    return std::make_unique<MacEventBatch>(std::move(batch));
  }
};

class MacQueries final : public live::SystemQueries {
 public:
  bool secure_input_enabled() override { return macos::secure_input_enabled(); }
  std::optional<std::string> frontmost_app_id() override { return frontmost_bundle_id(); }
  bool accessibility_trusted() override { return macos::accessibility_trusted(); }
  void open_accessibility_settings() override { macos::open_accessibility_settings(); }
};

class MacPlatform final : public live::Platform {
 public:
  std::unique_ptr<live::KeyboardSource> make_keyboard_source() override {
    return std::make_unique<MacKeyboardSource>();
  }
  live::EventPoster& poster() override { return poster_; }
  live::SystemQueries& queries() override { return queries_; }

 private:
  MacEventPoster poster_;
  MacQueries queries_;
};

}  // namespace

std::unique_ptr<live::Platform> make_macos_platform() { return std::make_unique<MacPlatform>(); }

}  // namespace imlovar::platform::macos
