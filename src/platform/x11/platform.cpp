#include "platform/x11/platform.hpp"

#include "platform/linux/xdg.hpp"
#include "platform/x11/event_poster.hpp"
#include "platform/x11/keyboard_source.hpp"
#include "platform/x11/system_queries.hpp"
#include "platform/x11/terminals.hpp"

namespace imlovar::platform::x11 {
namespace {

class X11Platform final : public live::Platform {
 public:
  std::unique_ptr<live::KeyboardSource> make_keyboard_source() override {
    queries_.follow_focus();
    return std::make_unique<RecordKeyboardSource>(poster_.client_base().value_or(0), markers_);
  }
  live::EventPoster& poster() override { return poster_; }
  live::SystemQueries& queries() override { return queries_; }
  std::span<const std::string_view> blocked_app_ids() const override { return TERMINAL_CLASSES; }
  std::string permission_hint() override { return std::string(PERMISSION_HINT); }
  std::optional<std::filesystem::path> config_directory() const override {
    return linux::xdg_config_directory();
  }

 private:
  X11Queries queries_;
  // Shared by the poster and the keyboard source, so a burst waits for keys typed before it.
  std::shared_ptr<MarkerLine> markers_ = std::make_shared<MarkerLine>();
  XtestPoster poster_{markers_};
};

}  // namespace

std::unique_ptr<live::Platform> make_x11_platform() { return std::make_unique<X11Platform>(); }

}  // namespace imlovar::platform::x11
