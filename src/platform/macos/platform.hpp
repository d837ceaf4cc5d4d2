// The macOS backend of the live pipeline: a Quartz event tap observes keys, Quartz events post
// them, the workspace names the front application and the system says when secure input is on.
#pragma once

#include <memory>
#include <string_view>

#include "i18n/translate.hpp"
#include "live/platform.hpp"

namespace imlovar::platform::macos {

// What the panel says after turning on was refused for want of the Accessibility permission.
inline constexpr std::string_view PERMISSION_HINT =
    i18n::tr_later("Enable Imlovar in System Settings → Accessibility, then toggle again.");

std::unique_ptr<live::Platform> make_macos_platform();

}  // namespace imlovar::platform::macos
