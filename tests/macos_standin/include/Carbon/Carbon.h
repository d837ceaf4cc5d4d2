// Stand-in for <Carbon/Carbon.h>: the umbrella brings ApplicationServices, plus the HIToolbox
// names Imlovar uses: secure input, and the virtual key codes of the layout-independent keys it
// classifies. Our own declarations from Apple's public documentation; not Apple's header.
#pragma once

#include <ApplicationServices/ApplicationServices.h>

extern "C" {

// True while some process has secure keyboard entry on (a password field has the focus).
Boolean IsSecureEventInputEnabled(void);

// Virtual key codes (an unnamed enumeration, as in HIToolbox).
enum {
  kVK_Return = 0x24,
  kVK_Tab = 0x30,
  kVK_Delete = 0x33,
  kVK_Escape = 0x35,
  kVK_ANSI_KeypadEnter = 0x4C,
  kVK_Home = 0x73,
  kVK_PageUp = 0x74,
  kVK_ForwardDelete = 0x75,
  kVK_F4 = 0x76,
  kVK_End = 0x77,
  kVK_F2 = 0x78,
  kVK_PageDown = 0x79,
  kVK_LeftArrow = 0x7B,
  kVK_RightArrow = 0x7C,
  kVK_DownArrow = 0x7D,
  kVK_UpArrow = 0x7E,
};

}  // extern "C"
