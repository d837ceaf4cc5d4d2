// Picks the live backend for this session among those compiled into the build.
#pragma once

#include <memory>

#include "live/platform.hpp"

namespace imlovar::platform {

// The backend that can run in this session. Where none can, a backend that refuses live
// transform as a missing permission would, with a hint that says what is missing.
std::unique_ptr<live::Platform> make_platform();

}  // namespace imlovar::platform
