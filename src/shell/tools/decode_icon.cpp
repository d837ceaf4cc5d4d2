// Build tool: decodes a 32×32 PNG into the RGBA bytes of the default icon, written as a C array
// body (row by row from the top, four bytes per pixel).
//   decode_icon <png> <output.inc>
#include <png.h>

#include <fstream>
#include <iostream>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: decode_icon <png> <output.inc>\n";
    return 2;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, argv[1])) {
    std::cerr << "error: cannot decode " << argv[1] << ": " << image.message << "\n";
    return 1;
  }
  if (image.width != 32 || image.height != 32) {
    png_image_free(&image);
    std::cerr << "error: " << argv[1] << " is not a 32x32 image\n";
    return 1;
  }
  // Images without alpha come out opaque.
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    std::cerr << "error: cannot decode " << argv[1] << ": " << image.message << "\n";
    return 1;
  }
  std::ofstream out(argv[2], std::ios::trunc);
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    out << int(pixels[i]) << ',' << int(pixels[i + 1]) << ',' << int(pixels[i + 2]) << ','
        << int(pixels[i + 3]) << ",\n";
  }
  return out ? 0 : 1;
}
