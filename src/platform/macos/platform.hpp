// The macOS backend behind the live pipeline's platform interfaces.
#pragma once

#include <memory>

#include "live/platform.hpp"

namespace imlovar::platform::macos {

std::unique_ptr<live::Platform> make_macos_platform();

}  // namespace imlovar::platform::macos
