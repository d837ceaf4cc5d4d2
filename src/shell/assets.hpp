// The page's files, embedded at build time (Brotli-compressed) and served from memory.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace imlovar::shell {

struct Asset {
  std::string bytes;  // decompressed content
  std::string_view mime_type;
};

// The file at `path` ("/index.html", "/assets/...") or nothing when the page has no such file.
std::optional<Asset> find_asset(std::string_view path);

}  // namespace imlovar::shell
