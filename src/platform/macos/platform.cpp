#include "platform/macos/platform.hpp"

#include "live/settings.hpp"
#include "platform/macos/event_poster.hpp"
#include "platform/macos/keyboard_source.hpp"
#include "platform/macos/system_queries.hpp"
#include "platform/macos/terminals.hpp"
#include "util/home.hpp"

namespace imlovar::platform::macos {
namespace {

class MacPlatform final : public live::Platform {
 public:
  std::unique_ptr<live::KeyboardSource> make_keyboard_source() override {
    return std::make_unique<TapKeyboardSource>();
  }
  live::EventPoster& poster() override { return poster_; }
  live::SystemQueries& queries() override { return queries_; }
  std::span<const std::string_view> blocked_app_ids() const override { return TERMINAL_BUNDLE_IDS; }
  std::string permission_hint() override { return std::string(PERMISSION_HINT); }
  // ~/Library/Application Support/uz.imlovar.desktop
  std::optional<std::filesystem::path> config_directory() const override {
    const auto home = util::home_directory();
    if (!home) return std::nullopt;
    return *home / "Library" / "Application Support" / live::APP_IDENTIFIER;
  }

 private:
  MacQueries queries_;
  QuartzPoster poster_;
};

}  // namespace

std::unique_ptr<live::Platform> make_macos_platform() { return std::make_unique<MacPlatform>(); }

}  // namespace imlovar::platform::macos
