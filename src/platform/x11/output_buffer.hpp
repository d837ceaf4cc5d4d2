// How much room is left in Xlib's output buffer: when a request does not fit, Xlib sends what the
// buffer holds first, so a burst checks for room before each key to choose where it is cut.
#pragma once

#include <X11/Xlib.h>

#include <cstddef>

namespace imlovar::platform::x11 {

std::size_t output_buffer_room(Display* display);

}  // namespace imlovar::platform::x11
