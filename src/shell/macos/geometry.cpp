#include "shell/macos/geometry.hpp"

#include <cmath>

namespace imlovar::shell::macos {

Rect centred_frame(const Rect& visible, double width, double height) {
  return {
      .x = visible.x + std::floor((visible.width - width) / 2),
      .y = visible.y + std::floor((visible.height - height) / 2),
      .width = width,
      .height = height,
  };
}

}  // namespace imlovar::shell::macos
