#include "platform/macos/system_queries.hpp"

#include <ApplicationServices/ApplicationServices.h>
#include <Carbon/Carbon.h>

#include "platform/macos/workspace.hpp"

namespace imlovar::platform::macos {

bool MacQueries::secure_input_enabled() { return IsSecureEventInputEnabled() != 0; }

std::optional<std::string> MacQueries::frontmost_app_id() { return frontmost_bundle_id(); }

bool MacQueries::accessibility_trusted() { return AXIsProcessTrusted() != 0; }

void MacQueries::open_accessibility_settings() {
  open_url(std::string(ACCESSIBILITY_SETTINGS_URL));
}

}  // namespace imlovar::platform::macos
