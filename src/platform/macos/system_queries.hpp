// The guard's and live mode's questions on macOS.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/macos/workspace.hpp"

namespace imlovar::platform::macos {

// Front applications in which typed words are left alone, compared exactly.
inline constexpr std::array<std::string_view, 2> BLOCKED_BUNDLE_IDS = {
    "com.apple.Terminal",
    "com.googlecode.iterm2",
};

// Opens System Settings on Privacy & Security → Accessibility.
inline constexpr std::string_view ACCESSIBILITY_SETTINGS_URL =
    "x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension?Privacy_Accessibility";
static_assert(ACCESSIBILITY_SETTINGS_URL.size() == 92);

// Some process has secure keyboard entry on (a password field has the focus).
bool secure_input_enabled();

bool is_blocked_app(std::string_view bundle_id);

// Secure input is on, or a blocked application is in front. With secure input on, the front
// application is not asked.
bool is_blocked();

// The process may observe and post keyboard events (the Accessibility permission). Only asked:
// the system's own permission prompt is never requested.
bool accessibility_trusted();

// Sends the user to the Accessibility list in System Settings; not waited for.
bool open_accessibility_settings();

}  // namespace imlovar::platform::macos
