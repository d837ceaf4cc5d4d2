#include "util/utf.hpp"

#include <utf8.h>

#include <iterator>

namespace imlovar::util::utf {

namespace {

bool is_high_surrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low_surrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

void append_utf8(std::string& out, char32_t c) {
  utf8::unchecked::append(static_cast<std::uint32_t>(c), std::back_inserter(out));
}

std::size_t scalar_count(std::string_view utf8) {
  return static_cast<std::size_t>(utf8::unchecked::distance(utf8.begin(), utf8.end()));
}

std::size_t last_scalar_size(std::string_view utf8) {
  auto it = utf8.end();
  utf8::unchecked::prior(it);
  return static_cast<std::size_t>(utf8.end() - it);
}

bool is_valid_utf8(std::string_view bytes) { return utf8::is_valid(bytes.begin(), bytes.end()); }

std::string valid_utf8(std::string_view bytes) {
  if (is_valid_utf8(bytes)) return std::string(bytes);
  std::string valid;
  utf8::replace_invalid(bytes.begin(), bytes.end(), std::back_inserter(valid),
                        REPLACEMENT_CHARACTER);
  return valid;
}

std::u16string to_utf16(std::string_view utf8) {
  const std::string valid = valid_utf8(utf8);
  std::u16string out;
  out.reserve(valid.size());
  utf8::unchecked::utf8to16(valid.begin(), valid.end(), std::back_inserter(out));
  return out;
}

std::u32string to_utf32(std::string_view utf8) {
  const std::string valid = valid_utf8(utf8);
  std::u32string out;
  out.reserve(valid.size());
  utf8::unchecked::utf8to32(valid.begin(), valid.end(), std::back_inserter(out));
  return out;
}

std::u32string utf16_to_utf32(std::u16string_view utf16) {
  std::u32string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char16_t unit = utf16[i];
    if (is_high_surrogate(unit) && i + 1 < utf16.size() && is_low_surrogate(utf16[i + 1])) {
      out.push_back(0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                    (static_cast<char32_t>(utf16[i + 1]) - 0xDC00));
      ++i;
    } else if (is_high_surrogate(unit) || is_low_surrogate(unit)) {
      out.push_back(REPLACEMENT_CHARACTER);
    } else {
      out.push_back(unit);
    }
  }
  return out;
}

}  // namespace imlovar::util::utf
