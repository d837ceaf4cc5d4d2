// The guard's and live mode's questions on macOS.
#pragma once

#include <string_view>

#include "live/platform.hpp"

namespace imlovar::platform::macos {

// Opens System Settings on Privacy & Security → Accessibility.
inline constexpr std::string_view ACCESSIBILITY_SETTINGS_URL =
    "x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension?Privacy_Accessibility";

class MacQueries final : public live::SystemQueries {
 public:
  // Some process has secure keyboard entry on (IsSecureEventInputEnabled).
  bool secure_input_enabled() override;
  // The front application's bundle identifier, from the shared workspace.
  std::optional<std::string> frontmost_app_id() override;
  // AXIsProcessTrusted: only asked, the system's own permission prompt is never requested.
  bool accessibility_trusted() override;
  // Hands ACCESSIBILITY_SETTINGS_URL to the workspace to open.
  void open_accessibility_settings() override;
};

}  // namespace imlovar::platform::macos
