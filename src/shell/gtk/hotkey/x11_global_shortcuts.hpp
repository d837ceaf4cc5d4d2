// The global-shortcut service on the X11 display GDK has open.
#pragma once

#include <memory>

#include "shell/hotkey/global_shortcuts.hpp"
#include "util/result.hpp"

namespace imlovar::shell::gtk::hotkey {

using shell::hotkey::GlobalShortcuts;

// The service on GDK's default display (GTK must be initialised); fails without an X11 display
// with the keyboard extension.
util::Result<std::unique_ptr<GlobalShortcuts>> make_x11_global_shortcuts(
    GlobalShortcuts::Handler handler);

}  // namespace imlovar::shell::gtk::hotkey
