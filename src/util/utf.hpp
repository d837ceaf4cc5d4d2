// UTF conversions shared by the live pipeline and its backends (utfcpp underneath).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace imlovar::util::utf {

inline constexpr char32_t REPLACEMENT_CHARACTER = U'\uFFFD';

// Appends one scalar value as UTF-8.
void append_utf8(std::string& out, char32_t c);

// Unicode scalar values in valid UTF-8 text.
std::size_t scalar_count(std::string_view utf8);

// Length in bytes of the last scalar value of valid, non-empty UTF-8 text.
std::size_t last_scalar_size(std::string_view utf8);

bool is_valid_utf8(std::string_view bytes);

// The text with every invalid sequence replaced by U+FFFD.
std::string valid_utf8(std::string_view bytes);

// UTF-8 to UTF-16 and to UTF-32; invalid sequences become U+FFFD.
std::u16string to_utf16(std::string_view utf8);
std::u32string to_utf32(std::string_view utf8);

// UTF-16 to UTF-32: unpaired surrogates become U+FFFD.
std::u32string utf16_to_utf32(std::u16string_view utf16);

// The lower case of a letter of the Latin, Greek and Cyrillic alphabets (every letter Uzbek,
// Russian and the Western European languages use); any other character as it is.
char32_t to_lower(char32_t c);

// The text (UTF-8) with every such letter in lower case, for comparing words without regard to
// case.
std::string fold_case(std::string_view utf8);

}  // namespace imlovar::util::utf
