// The one place that names the live seam's header.
#pragma once

#include "platform/ibus/seam_target.hpp"
