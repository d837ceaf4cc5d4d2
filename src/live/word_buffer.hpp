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
  // What came right before the word, for the page's word guard: the punctuation that ended the
  // previous word when nothing came between ("mail.ru", "10:30"), else 0; and whether this is
  // the first word since the buffer was reset (Return, Tab, a new field).
  char32_t after = 0;
  bool fresh = true;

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
  char32_t last_end_ = 0;  // the punctuation key just typed, while nothing followed it
  bool fresh_ = true;
  char32_t word_after_ = 0;
  bool word_fresh_ = true;
};

}  // namespace imlovar::live
