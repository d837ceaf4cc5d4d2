#include "live/word_buffer.hpp"

#include <utility>

#include "util/utf.hpp"

namespace imlovar::live {

std::optional<FinishedWord> WordBuffer::push(KeyClass key) {
  switch (key.kind()) {
    case KeyClass::Kind::Char:
      util::utf::append_utf8(text_, key.scalar());
      return std::nullopt;
    case KeyClass::Kind::Backspace:
      if (!text_.empty()) text_.resize(text_.size() - util::utf::last_scalar_size(text_));
      return std::nullopt;
    case KeyClass::Kind::WordEnd: {
      if (text_.empty()) return std::nullopt;
      FinishedWord word{std::move(text_), 0, key.scalar()};
      text_ = std::string();  // a moved-from string is only valid-but-unspecified
      word.char_count = util::utf::scalar_count(word.text);
      return word;
    }
    case KeyClass::Kind::Reset:
      text_.clear();  // keeps the storage
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace imlovar::live
