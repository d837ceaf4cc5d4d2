// Keeps live transform out of password fields and terminals.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "live/platform.hpp"

namespace imlovar::live {

// Front applications where typed words are left alone, compared exactly.
#ifdef __APPLE__
inline constexpr std::array<std::string_view, 2> BLOCKED_BUNDLE_IDS = {
    "com.apple.Terminal",
    "com.googlecode.iterm2",
};
#else
// WM_CLASS class names of common terminal emulators.
inline constexpr std::array<std::string_view, 23> BLOCKED_BUNDLE_IDS = {
    "XTerm",          "UXTerm",        "URxvt",          "Rxvt",
    "Gnome-terminal", "konsole",       "Xfce4-terminal", "Mate-terminal",
    "Lxterminal",     "kitty",         "Alacritty",      "Tilix",
    "Terminator",     "st-256color",   "org.wezfurlong.wezterm",
    "foot",           "footclient",    "Guake",          "Sakura",
    "Roxterm",        "qterminal",     "terminology",    "kgx",
};
#endif

// Secure input is on, or a blocked application is in front.
bool is_blocked(SystemQueries& queries);

std::optional<std::string> frontmost_bundle_id(SystemQueries& queries);

}  // namespace imlovar::live
