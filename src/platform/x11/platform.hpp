// The X11 backend of the live pipeline: RECORD observes keys, XTEST posts them, WM_CLASS names
// the front application and AT-SPI tells a password field.
#pragma once

#include <memory>

#include "i18n/translate.hpp"
#include "live/platform.hpp"

namespace imlovar::platform::x11 {

// What the panel says when there is no X11 display with RECORD and XTEST.
inline constexpr std::string_view PERMISSION_HINT =
    i18n::tr_later("Live transform needs an X11 session with the RECORD and XTEST extensions.");

std::unique_ptr<live::Platform> make_x11_platform();

}  // namespace imlovar::platform::x11
