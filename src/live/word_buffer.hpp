// The word being typed, fed one classified key at a time on the tap thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "live/key_class.hpp"

namespace imlovar::live {

// The terminator of a word ended by a key the backend holds (Return, Enter, Tab): nothing is
// typed after the word yet, and the key itself goes on once the word is replaced.
inline constexpr char32_t HELD_KEY_TERMINATOR = 0;

// A word as typed, without its terminator; `text` is never empty.
struct FinishedWord {
  std::string text;            // UTF-8
  std::size_t char_count = 0;  // Unicode scalar values in `text`
  char32_t terminator = U' ';  // U+0020, one of ".,!?;:", or HELD_KEY_TERMINATOR

  bool operator==(const FinishedWord&) const = default;
};

// Used by one thread only (the tap's); no lock.
class WordBuffer {
 public:
  // Yields a word only for `WordEnd` on a non-empty buffer, which it leaves empty.
  std::optional<FinishedWord> push(KeyClass key);

  // The word being typed is `text` (valid UTF-8) from now on.
  void assign(std::string_view text) { text_.assign(text); }

  std::string_view text() const { return text_; }
  bool empty() const { return text_.empty(); }

 private:
  std::string text_;
};

}  // namespace imlovar::live
