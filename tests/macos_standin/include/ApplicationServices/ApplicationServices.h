// Stand-in for <ApplicationServices/ApplicationServices.h>: the umbrella brings Core Graphics,
// plus the one Accessibility (HIServices) call Imlovar uses. Our own declarations from Apple's
// public documentation; not Apple's header.
#pragma once

#include <CoreFoundation/CoreFoundation.h>
#include <CoreGraphics/CoreGraphics.h>

extern "C" {

// True when the process may observe and post keyboard events (the Accessibility permission).
Boolean AXIsProcessTrusted(void);

}  // extern "C"
