#include "shell/gtk/hotkey/shortcut_factory.hpp"

#include <gdk/gdkx.h>

#include "shell/gtk/hotkey/x11_global_shortcuts.hpp"

// Xlib's `Status` macro (int) would hide util::Status below.
#undef Status

namespace imlovar::shell::gtk::hotkey {
namespace {

// Takes every shortcut and never fires: the program runs without one.
class NoGlobalShortcuts final : public GlobalShortcuts {
 public:
  util::Status register_shortcut(const shell::hotkey::Shortcut&) override { return {}; }
};

}  // namespace

util::Result<std::unique_ptr<GlobalShortcuts>> make_global_shortcuts(
    GDBusConnection* connection, GlobalShortcuts::Handler handler, UnavailableHandler unavailable) {
  GdkDisplay* display = gdk_display_get_default();
  if (display != nullptr && GDK_IS_X11_DISPLAY(display)) {
    return make_x11_global_shortcuts(std::move(handler));
  }
  if (connection != nullptr) {
    return make_portal_global_shortcuts(connection, std::move(handler), std::move(unavailable));
  }
  if (unavailable) unavailable("no session bus to reach the desktop's portal");
  return std::unique_ptr<GlobalShortcuts>(std::make_unique<NoGlobalShortcuts>());
}

}  // namespace imlovar::shell::gtk::hotkey
