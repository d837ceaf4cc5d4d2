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

char32_t to_lower(char32_t c) {
  if (c < 0x80) return c >= U'A' && c <= U'Z' ? c + 32 : c;
  // Latin-1: À–Þ except ×.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  // Latin Extended-A: mostly pairs, upper case on the even code point.
  if (c == 0x130) return U'i';  // İ
  if (c == 0x178) return 0xFF;  // Ÿ
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c | 1;
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c + 1 : c;
  // Greek capitals, with the accented ones.
  if ((c >= 0x391 && c <= 0x3A9 && c != 0x3A2)) return c + 32;
  if (c == 0x386) return 0x3AC;
  if (c >= 0x388 && c <= 0x38A) return c + 37;
  if (c == 0x38C) return 0x3CC;
  if (c == 0x38E || c == 0x38F) return c + 63;
  // Cyrillic: Ѐ–Џ, А–Я, then pairs (upper case even) up to ԯ, with Ӏ on its own.
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if (c == 0x4C0) return 0x4CF;
  if (c >= 0x4C1 && c <= 0x4CE) return (c & 1) ? c + 1 : c;
  if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F)) {
    return c | 1;
  }
  return c;
}

std::string fold_case(std::string_view utf8) {
  const std::string valid = valid_utf8(utf8);
  std::string out;
  out.reserve(valid.size());
  for (auto it = valid.begin(); it != valid.end();) {
    append_utf8(out, to_lower(static_cast<char32_t>(utf8::unchecked::next(it))));
  }
  return out;
}

}  // namespace imlovar::util::utf
