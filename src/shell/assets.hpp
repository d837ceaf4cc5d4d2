// The page's files, embedded at build time (Brotli-compressed in a GResource) and served from
// memory.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/gobject.hpp"

namespace imlovar::shell {

struct Asset {
  util::GBytesPtr bytes;  // decompressed content
  std::string mime_type;
};

// The file at `path` ("/index.html", "/assets/...") or nothing when the page has no such file.
std::optional<Asset> find_asset(std::string_view path);

// Every embedded path, sorted.
std::vector<std::string> asset_paths();

// The MIME type served for a file name (by its extension).
std::string mime_type_for(std::string_view path);

}  // namespace imlovar::shell
