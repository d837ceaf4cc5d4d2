// The macOS backend of the live pipeline: a Quartz event tap observes keys, Quartz events post
// them, the workspace names the front application and the system says when secure input is on.
#pragma once

#include <memory>
#include <string_view>

#include "live/platform.hpp"

namespace imlovar::platform::macos {

// What the panel says after turning on was refused for want of the Accessibility permission.
inline constexpr std::string_view PERMISSION_HINT =
    "Enable Imlovar in System Settings \u2192 Accessibility, then toggle again.";

std::unique_ptr<live::Platform> make_macos_platform();

}  // namespace imlovar::platform::macos
