// Terminal emulators by the class of their windows: typed words are left alone in them.
#pragma once

#include <array>
#include <string_view>

namespace imlovar::platform::x11 {

// WM_CLASS class names of common terminal emulators, compared exactly.
inline constexpr std::array<std::string_view, 23> TERMINAL_CLASSES = {
    "XTerm",     "UXTerm",         "URxvt",         "Rxvt",        "Gnome-terminal",
    "konsole",   "Xfce4-terminal", "Mate-terminal", "Lxterminal",  "kitty",
    "Alacritty", "Tilix",          "Terminator",    "st-256color", "org.wezfurlong.wezterm",
    "foot",      "footclient",     "Guake",         "Sakura",      "Roxterm",
    "qterminal", "terminology",    "kgx",
};

}  // namespace imlovar::platform::x11
