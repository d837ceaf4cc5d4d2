// Stand-in for <Carbon/Carbon.h>: the umbrella brings ApplicationServices, plus the one HIToolbox
// call Imlovar uses. Our own declarations from Apple's public documentation; not Apple's header.
#pragma once

#include <ApplicationServices/ApplicationServices.h>

extern "C" {

// True while some process has secure keyboard entry on (a password field has the focus).
Boolean IsSecureEventInputEnabled(void);

}  // extern "C"
