// The application's default icon: 32×32 RGBA, decoded from icons/32x32.png at build time.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdint>
#include <span>

#include "util/gobject.hpp"

namespace imlovar::shell {

inline constexpr int DEFAULT_ICON_SIZE = 32;

// 4096 bytes, row by row from the top, four bytes (R, G, B, A) per pixel.
std::span<const std::uint8_t> default_icon_rgba();

// The same pixels as an image (sharing the bytes).
util::GObjectPtr<GdkPixbuf> default_icon_pixbuf();

}  // namespace imlovar::shell
