#include "platform/macos/utf16.hpp"

#include <algorithm>

namespace imlovar::platform::macos {
namespace {

constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

bool is_high_surrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::size_t decode_utf16(std::span<const std::uint16_t> units, std::span<char32_t> out) {
  std::size_t written = 0;
  for (std::size_t i = 0; i < units.size() && written < out.size(); ++i) {
    const std::uint32_t unit = units[i];
    char32_t scalar = unit;
    if (is_high_surrogate(unit) && i + 1 < units.size() && is_low_surrogate(units[i + 1])) {
      scalar = 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00u);
      ++i;
    } else if (is_high_surrogate(unit) || is_low_surrogate(unit)) {
      scalar = REPLACEMENT_CHARACTER;
    }
    out[written++] = scalar;
  }
  return written;
}

std::size_t piece_length(std::u16string_view text, std::size_t max_units) {
  std::size_t length = std::min(text.size(), max_units);
  if (length > 1 && length < text.size() && is_high_surrogate(text[length - 1]) &&
      is_low_surrogate(text[length])) {
    --length;
  }
  return length;
}

}  // namespace imlovar::platform::macos
