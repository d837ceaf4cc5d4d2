// The application's default icon: 32×32 RGBA, decoded from icons/32x32.png at build time.
#pragma once

#include <cstdint>
#include <span>

namespace imlovar::shell {

inline constexpr int DEFAULT_ICON_SIZE = 32;

// 4096 bytes, row by row from the top, four bytes (R, G, B, A) per pixel.
std::span<const std::uint8_t> default_icon_rgba();

}  // namespace imlovar::shell
