// The setup hook: runs once on the main thread when the event loop is ready, after the panel
// window exists and before the page's commands are served.
#pragma once

#include "util/result.hpp"

namespace imlovar::shell {
class Application;
}

namespace imlovar::app {

// Installs the tray icon and its menu and the global shortcut, and turns live transform on when
// the settings file says so. Fails when the application cannot go on.
util::Status setup(shell::Application& application);

}  // namespace imlovar::app
