#include "platform/macos/system_queries.hpp"

#include <ApplicationServices/ApplicationServices.h>
#include <Carbon/Carbon.h>

#include <algorithm>

namespace imlovar::platform::macos {

bool secure_input_enabled() { return IsSecureEventInputEnabled() != 0; }

bool is_blocked_app(std::string_view bundle_id) {
  return std::find(BLOCKED_BUNDLE_IDS.begin(), BLOCKED_BUNDLE_IDS.end(), bundle_id) !=
         BLOCKED_BUNDLE_IDS.end();
}

bool is_blocked() {
  if (secure_input_enabled()) return true;
  const auto front = frontmost_bundle_id();
  return front && is_blocked_app(*front);
}

bool accessibility_trusted() { return AXIsProcessTrusted() != 0; }

bool open_accessibility_settings() { return open_url(std::string(ACCESSIBILITY_SETTINGS_URL)); }

}  // namespace imlovar::platform::macos
