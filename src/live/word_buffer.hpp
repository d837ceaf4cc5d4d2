// The word being typed, fed one classified key at a time on the tap thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace imlovar::live {

// What one key press means for the word being typed.
class KeyClass {
 public:
  enum class Kind : std::uint8_t { Char, Backspace, WordEnd, Reset };

  static constexpr KeyClass Char(char32_t c) { return {Kind::Char, c}; }
  static constexpr KeyClass Backspace() { return {Kind::Backspace, 0}; }
  static constexpr KeyClass WordEnd(char32_t terminator) { return {Kind::WordEnd, terminator}; }
  static constexpr KeyClass Reset() { return {Kind::Reset, 0}; }

  constexpr Kind kind() const { return kind_; }
  // The character of `Char`, the terminator of `WordEnd`; 0 otherwise.
  constexpr char32_t scalar() const { return scalar_; }

  constexpr bool operator==(const KeyClass&) const = default;

 private:
  constexpr KeyClass(Kind kind, char32_t scalar) : kind_(kind), scalar_(scalar) {}
  Kind kind_;
  char32_t scalar_;
};

// A word as typed, without its terminator; `text` is never empty.
struct FinishedWord {
  std::string text;             // UTF-8
  std::size_t char_count = 0;   // Unicode scalar values in `text`
  char32_t terminator = U' ';   // U+0020 or one of ".,!?;:"

  bool operator==(const FinishedWord&) const = default;
};

// Used by one thread only (the tap's); no lock.
class WordBuffer {
 public:
  // Yields a word only for `WordEnd` on a non-empty buffer, which it leaves empty.
  std::optional<FinishedWord> push(KeyClass key);

  std::string_view text() const { return text_; }
  bool empty() const { return text_.empty(); }

 private:
  std::string text_;
};

}  // namespace imlovar::live
