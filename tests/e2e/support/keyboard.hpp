// The keyboard layouts of the test's X server. Xvfb of Debian 12 keeps the keymap it started
// with whatever setxkbmap sends it, so a test that needs a layout checks that it is there.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace imlovar::e2e {

// The number of layout groups of the core keyboard's keymap; 0 when it cannot be read.
int keyboard_groups(Display* display);

// Asks for `layouts` ("us,uz") with setxkbmap and answers how many groups the keymap has then.
int set_layouts(Display* display, const std::string& layouts);

// Locks the keyboard group, as a user switching layouts does.
void lock_group(Display* display, unsigned group);

}  // namespace imlovar::e2e
