#include "shell/assets.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "shell/embedded_page.hpp"
#include "util/c_handle.hpp"

namespace imlovar::shell {
namespace {

std::optional<std::string> decompress(std::span<const unsigned char> compressed) {
  const util::UniqueCPtr<BrotliDecoderState, BrotliDecoderDestroyInstance> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
  if (!decoder) return std::nullopt;
  std::string output;
  const std::uint8_t* next_in = compressed.data();
  size_t available_in = compressed.size();
  std::array<std::uint8_t, 64 * 1024> chunk{};
  for (;;) {
    size_t available_out = chunk.size();
    std::uint8_t* next_out = chunk.data();
    const auto result = BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in,
                                                      &available_out, &next_out, nullptr);
    output.append(reinterpret_cast<const char*>(chunk.data()), chunk.size() - available_out);
    if (result == BROTLI_DECODER_RESULT_SUCCESS) return output;
    if (result != BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) return std::nullopt;
  }
}

}  // namespace

std::optional<Asset> find_asset(std::string_view path) {
  const auto files = embedded_page();
  const auto file = std::lower_bound(
      files.begin(), files.end(), path,
      [](const EmbeddedFile& entry, std::string_view wanted) { return entry.path < wanted; });
  if (file == files.end() || file->path != path) return std::nullopt;
  auto content = decompress(file->brotli);
  if (!content) return std::nullopt;
  return Asset{std::move(*content), file->mime_type};
}

}  // namespace imlovar::shell
