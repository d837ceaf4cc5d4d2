#include "live/key_class.hpp"

#include <algorithm>
#include <array>

#include "live/platform.hpp"

namespace imlovar::live {
namespace {

// Keys that move the caret or the focus: what was typed before is no longer a word in progress.
constexpr std::array<std::int64_t, 15> RESET_KEYS = {
    key::RETURN,         key::TAB,  key::ESCAPE, key::KEYPAD_ENTER, key::HOME,      key::PAGE_UP,
    key::FORWARD_DELETE, key::F4,   key::END,    key::F2,           key::PAGE_DOWN, key::LEFT,
    key::RIGHT,          key::DOWN, key::UP,
};

bool is_word_end(char32_t c) {
  return c == U' ' || WORD_END_PUNCTUATION.find(c) != std::u32string_view::npos;
}

bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

bool is_scalar_value(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

}  // namespace

KeyClass classify(std::int64_t key_code, bool command, bool control, std::u32string_view text) {
  if (command || control) return KeyClass::Reset();
  if (key_code == key::BACKSPACE) return KeyClass::Backspace();
  if (std::find(RESET_KEYS.begin(), RESET_KEYS.end(), key_code) != RESET_KEYS.end()) {
    return KeyClass::Reset();
  }
  if (text.size() != 1) return KeyClass::Reset();
  const char32_t c = is_scalar_value(text.front()) ? text.front() : U'\uFFFD';
  if (is_word_end(c)) return KeyClass::WordEnd(c);
  if (is_control(c)) return KeyClass::Reset();
  return KeyClass::Char(c);
}

}  // namespace imlovar::live
