// The global-shortcut service that fits the display GDK has open: key grabs on X11, the
// desktop's GlobalShortcuts portal elsewhere (Wayland), and none where there is no session bus.
#pragma once

#include <gio/gio.h>

#include <memory>

#include "shell/gtk/hotkey/portal_global_shortcuts.hpp"
#include "util/result.hpp"

namespace imlovar::shell::gtk::hotkey {

// On X11 a failure here (no keyboard extension) or a taken key later stops the start; elsewhere
// the program goes on without a shortcut, and `unavailable` says why once that is known.
util::Result<std::unique_ptr<GlobalShortcuts>> make_global_shortcuts(
    GDBusConnection* connection, GlobalShortcuts::Handler handler, UnavailableHandler unavailable);

}  // namespace imlovar::shell::gtk::hotkey
