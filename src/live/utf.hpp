// Small UTF-8 / UTF-16 conversions used by the live pipeline.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace imlovar::live::utf {

inline constexpr char32_t REPLACEMENT_CHARACTER = U'\uFFFD';

// Appends one scalar value as UTF-8.
void append_utf8(std::string& out, char32_t c);

// Unicode scalar values in valid UTF-8 text.
std::size_t scalar_count(std::string_view utf8);

// Length in bytes of the last scalar value of valid, non-empty UTF-8 text.
std::size_t last_scalar_size(std::string_view utf8);

bool is_valid_utf8(std::string_view bytes);

// UTF-8 to UTF-16; invalid sequences become U+FFFD.
std::u16string to_utf16(std::string_view utf8);

// UTF-16 to UTF-8 in a fixed buffer, without allocating: unpaired surrogates become U+FFFD.
// Each UTF-16 unit needs at most 3 bytes.
template <std::size_t Units>
class SmallUtf8 {
 public:
  explicit SmallUtf8(std::u16string_view utf16);
  std::string_view view() const { return {bytes_.data(), size_}; }

 private:
  std::array<char, Units * 3> bytes_{};
  std::size_t size_ = 0;
};

// Decodes `utf16` into `out` (room for 3 bytes per unit); returns the bytes written.
std::size_t utf16_to_utf8(std::u16string_view utf16, char* out);

template <std::size_t Units>
SmallUtf8<Units>::SmallUtf8(std::u16string_view utf16)
    : size_(utf16_to_utf8(utf16.substr(0, Units), bytes_.data())) {}

}  // namespace imlovar::live::utf
