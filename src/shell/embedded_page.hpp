// The built page as the build embeds it (tools/embed_page.cpp writes the table).
#pragma once

#include <span>
#include <string_view>

namespace imlovar::shell {

struct EmbeddedFile {
  std::string_view path;  // "/index.html", "/assets/..."
  std::string_view mime_type;
  std::span<const unsigned char> brotli;  // the file's bytes, Brotli-compressed
};

// Every file of the page, sorted by path.
std::span<const EmbeddedFile> embedded_page();

}  // namespace imlovar::shell
