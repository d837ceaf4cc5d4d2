#include "live/word_buffer.hpp"

#include <utility>

#include "util/utf.hpp"

namespace imlovar::live {

std::optional<FinishedWord> WordBuffer::push(KeyClass key) {
  switch (key.kind()) {
    case KeyClass::Kind::Char:
      if (text_.empty()) {
        word_after_ = last_end_;
        word_fresh_ = fresh_;
      }
      last_end_ = 0;
      util::utf::append_utf8(text_, key.scalar());
      return std::nullopt;
    case KeyClass::Kind::Backspace:
      // A Backspace may erase the punctuation itself.
      last_end_ = 0;
      if (!text_.empty()) text_.resize(text_.size() - util::utf::last_scalar_size(text_));
      return std::nullopt;
    case KeyClass::Kind::WordEnd: {
      // A held key (Return, Tab) ends the word and, like a reset, starts a new line or field.
      const bool held = key.scalar() == HELD_KEY_TERMINATOR;
      last_end_ = key.scalar() == U' ' || held ? 0 : key.scalar();
      if (text_.empty()) {
        if (held) fresh_ = true;
        return std::nullopt;
      }
      FinishedWord word{std::move(text_), 0, key.scalar(), word_after_, word_fresh_};
      text_ = std::string();  // a moved-from string is only valid-but-unspecified
      word.char_count = util::utf::scalar_count(word.text);
      fresh_ = held;
      return word;
    }
    case KeyClass::Kind::Reset:
      text_.clear();  // keeps the storage
      last_end_ = 0;
      fresh_ = true;
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace imlovar::live
