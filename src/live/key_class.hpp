// What one key press means for the word being typed, and the classifier that decides it.
#pragma once

#include <cstdint>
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

inline constexpr std::u32string_view WORD_END_PUNCTUATION = U".,!?;:";

// `key_code` in the numbers of live::key; `text` is what the key produced (possibly empty).
KeyClass classify(std::int64_t key_code, bool command, bool control, std::u32string_view text);

}  // namespace imlovar::live
