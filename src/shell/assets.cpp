#include "shell/assets.hpp"

#include <brotli/decode.h>
#include <gio/gio.h>

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

extern "C" GResource* imlovar_page_get_resource(void);

namespace imlovar::shell {
namespace {

constexpr std::string_view RESOURCE_PREFIX = IMLOVAR_PAGE_RESOURCE_PREFIX;

std::optional<std::string> decompress(GBytes* compressed) {
  gsize size = 0;
  const auto* next_in = static_cast<const uint8_t*>(g_bytes_get_data(compressed, &size));
  std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
  if (!decoder) return std::nullopt;
  std::string output;
  size_t available_in = size;
  std::array<uint8_t, 64 * 1024> chunk{};
  for (;;) {
    size_t available_out = chunk.size();
    uint8_t* next_out = chunk.data();
    const auto result = BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in,
                                                      &available_out, &next_out, nullptr);
    output.append(reinterpret_cast<const char*>(chunk.data()), chunk.size() - available_out);
    if (result == BROTLI_DECODER_RESULT_SUCCESS) return output;
    if (result != BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) return std::nullopt;
  }
}

void collect(GResource* resource, const std::string& folder, const std::string& relative,
             std::vector<std::string>& out) {
  gchar** children = g_resource_enumerate_children(resource, folder.c_str(),
                                                   G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
  if (children == nullptr) return;
  for (gchar** child = children; *child != nullptr; ++child) {
    std::string name = *child;
    if (name.ends_with('/')) {
      collect(resource, folder + name, relative + name, out);
    } else {
      out.push_back(relative + name);
    }
  }
  g_strfreev(children);
}

}  // namespace

std::string mime_type_for(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 14> TYPES{{
      {".html", "text/html"},
      {".js", "text/javascript"},
      {".mjs", "text/javascript"},
      {".css", "text/css"},
      {".json", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".ico", "image/x-icon"},
      {".webp", "image/webp"},
      {".woff2", "font/woff2"},
      {".woff", "font/woff"},
      {".wasm", "application/wasm"},
      {".txt", "text/plain"},
      {".map", "application/json"},
  }};
  for (const auto& [extension, type] : TYPES) {
    if (path.ends_with(extension)) return std::string(type);
  }
  return "application/octet-stream";
}

std::optional<Asset> find_asset(std::string_view path) {
  if (!path.starts_with('/')) return std::nullopt;
  const std::string key = std::string(RESOURCE_PREFIX) + std::string(path);
  util::GBytesPtr compressed(g_resource_lookup_data(imlovar_page_get_resource(), key.c_str(),
                                                    G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr));
  if (!compressed) return std::nullopt;
  auto content = decompress(compressed.get());
  if (!content) return std::nullopt;
  auto* owned = new std::string(std::move(*content));
  util::GBytesPtr bytes(g_bytes_new_with_free_func(
      owned->data(), owned->size(), [](gpointer text) { delete static_cast<std::string*>(text); },
      owned));
  return Asset{std::move(bytes), mime_type_for(path)};
}

std::vector<std::string> asset_paths() {
  std::vector<std::string> paths;
  collect(imlovar_page_get_resource(), std::string(RESOURCE_PREFIX) + "/", "/", paths);
  std::sort(paths.begin(), paths.end());
  return paths;
}

}  // namespace imlovar::shell
