#include "platform/x11/output_buffer.hpp"

// The buffer's ends are in the display structure, which only this header describes.
#include <X11/Xlibint.h>

namespace imlovar::platform::x11 {

std::size_t output_buffer_room(Display* display) {
  return static_cast<std::size_t>(display->bufmax - display->bufptr);
}

}  // namespace imlovar::platform::x11
