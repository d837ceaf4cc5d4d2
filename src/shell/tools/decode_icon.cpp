// Build tool: decodes a 32×32 PNG into the RGBA bytes of the default icon, written as a C array
// body (row by row from the top, four bytes per pixel).
//   decode_icon <png> <output.inc>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <fstream>
#include <iostream>

#include "util/gobject.hpp"

int main(int argc, char** argv) {
  using namespace imlovar;
  if (argc != 3) {
    std::cerr << "usage: decode_icon <png> <output.inc>\n";
    return 2;
  }
  GError* raw_error = nullptr;
  const auto pixbuf =
      util::GObjectPtr<GdkPixbuf>::adopt(gdk_pixbuf_new_from_file(argv[1], &raw_error));
  const util::GErrorPtr error(raw_error);
  if (!pixbuf) {
    std::cerr << "error: cannot decode " << argv[1] << ": " << error->message << "\n";
    return 1;
  }
  const int width = gdk_pixbuf_get_width(pixbuf.get());
  const int height = gdk_pixbuf_get_height(pixbuf.get());
  if (width != 32 || height != 32 || gdk_pixbuf_get_bits_per_sample(pixbuf.get()) != 8) {
    std::cerr << "error: " << argv[1] << " is not a 32x32 8-bit image\n";
    return 1;
  }
  const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf.get());
  const int channels = gdk_pixbuf_get_n_channels(pixbuf.get());
  const int stride = gdk_pixbuf_get_rowstride(pixbuf.get());
  const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf.get());
  std::ofstream out(argv[2], std::ios::trunc);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const guchar* pixel = pixels + y * stride + x * channels;
      out << int(pixel[0]) << ',' << int(pixel[1]) << ',' << int(pixel[2]) << ','
          << (alpha ? int(pixel[3]) : 255) << ",\n";
    }
  }
  return out ? 0 : 1;
}
