// Build tool: decodes a 32×32 PNG into the RGBA bytes of the default icon, written as a C array
// body (row by row from the top, four bytes per pixel).
//   decode_icon <png> <output.inc>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: decode_icon <png> <output.inc>\n";
    return 2;
  }
  GError* error = nullptr;
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(argv[1], &error);
  if (pixbuf == nullptr) {
    std::cerr << "error: cannot decode " << argv[1] << ": " << error->message << "\n";
    g_error_free(error);
    return 1;
  }
  const int width = gdk_pixbuf_get_width(pixbuf);
  const int height = gdk_pixbuf_get_height(pixbuf);
  if (width != 32 || height != 32 || gdk_pixbuf_get_bits_per_sample(pixbuf) != 8) {
    std::cerr << "error: " << argv[1] << " is not a 32x32 8-bit image\n";
    g_object_unref(pixbuf);
    return 1;
  }
  const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
  std::ofstream out(argv[2], std::ios::trunc);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const guchar* pixel = pixels + y * stride + x * channels;
      out << int(pixel[0]) << ',' << int(pixel[1]) << ',' << int(pixel[2]) << ','
          << (alpha ? int(pixel[3]) : 255) << ",\n";
    }
  }
  g_object_unref(pixbuf);
  return out ? 0 : 1;
}
