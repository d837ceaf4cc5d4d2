// Every text the host shows the user that is not the page's own, in one place, so that all of
// them can be translated together. Standard-error lines stay one line each.
#pragma once

#include <string_view>

#include "i18n/translate.hpp"

namespace imlovar::util::texts {

// Standard error, once, when the tray icon can be shown nowhere.
inline constexpr std::string_view NO_TRAY_HOST =
    "No tray icon: this desktop shows no StatusNotifierItem icons. On GNOME, install and enable "
    "the AppIndicator extension (gnome-shell-extension-appindicator); meanwhile, launching "
    "Imlovar again opens its panel.";

// Standard error, after the reason no global shortcut could be bound.
inline constexpr std::string_view NO_GLOBAL_SHORTCUT = "Running without a global shortcut: ";
inline constexpr std::string_view CUSTOM_SHORTCUT_ADVICE =
    ". To open the panel with a key, add a custom keyboard shortcut in your desktop's settings "
    "that runs the command imlovar (a second launch opens the panel).";

// The panel, when live transform cannot start because the running input-method service
// (ibus-daemon) started before Imlovar was installed and does not know its input sources.
inline constexpr std::string_view INPUT_SERVICE_STALE_HINT = i18n::tr_later(
    "The input-method service started before Imlovar was installed and does not know it yet. Log "
    "out and back in, or restart the service, then add the Imlovar input source in your "
    "desktop's keyboard settings.");
// The panel's button that restarts the input-method service.
inline constexpr std::string_view RESTART_INPUT_SERVICE =
    i18n::tr_later("Restart the input-method service");

}  // namespace imlovar::util::texts
