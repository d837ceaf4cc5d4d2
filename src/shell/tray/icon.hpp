// The tray image: straight RGBA pixels, row by row from the top.
#pragma once

#include <cstdint>
#include <vector>

namespace imlovar::shell::tray {

struct Icon {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

  bool valid() const {
    return width > 0 && height > 0 &&
           rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  }
};

// The same pixels as ARGB32 in network byte order (A, R, G, B per pixel), as StatusNotifierItem
// hosts expect them.
std::vector<std::uint8_t> to_argb_network_order(const Icon& icon);

}  // namespace imlovar::shell::tray
