// The two UTF-16 chores of the backend: decoding a key's few units, and cutting text into events.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace imlovar::platform::macos {

// Decodes `units` into `out` (room for one scalar value per unit); an unpaired surrogate becomes
// U+FFFD. Returns the number of scalar values written. Allocates nothing.
std::size_t decode_utf16(std::span<const std::uint16_t> units, std::span<char32_t> out);

// The length of the first piece of `text` of at most `max_units` (at least 2) that does not end
// between the two halves of a surrogate pair.
std::size_t piece_length(std::u16string_view text, std::size_t max_units);

}  // namespace imlovar::platform::macos
