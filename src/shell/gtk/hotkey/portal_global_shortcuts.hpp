// Global shortcuts through the desktop's GlobalShortcuts portal (org.freedesktop.portal.
// GlobalShortcuts), the only way a Wayland client gets a system-wide hot key. The desktop, not
// the program, owns the key: the program asks for a session, binds its shortcuts with a
// preferred trigger, and hears Activated and Deactivated for them. All of it is asynchronous;
// nothing at start-up waits for the portal.
#pragma once

#include <gio/gio.h>

#include <functional>
#include <memory>
#include <string>

#include "shell/hotkey/global_shortcuts.hpp"
#include "util/result.hpp"

namespace imlovar::shell::gtk::hotkey {

using shell::hotkey::GlobalShortcuts;

// The portal's trigger for a shortcut ("ALT+SHIFT+a"): modifiers as the portal names them and
// the key that sits at the shortcut's position on a US layout; empty for a position not known.
std::string portal_trigger(const shell::hotkey::Shortcut& shortcut);

// Called at most once, when it turns out that no portal offers global shortcuts (no portal
// service, a portal without the interface, or a refused session); `reason` says which.
using UnavailableHandler = std::function<void(const std::string& reason)>;

// Talks to the portal on `connection` (a session bus). Main thread only.
std::unique_ptr<GlobalShortcuts> make_portal_global_shortcuts(GDBusConnection* connection,
                                                              GlobalShortcuts::Handler handler,
                                                              UnavailableHandler unavailable);

}  // namespace imlovar::shell::gtk::hotkey
