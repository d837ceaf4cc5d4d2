#include "platform/ibus/field_text.hpp"

#include <algorithm>

namespace imlovar::platform::ibus {

void FieldText::reset() {
  typed_.clear();
  fresh_ = false;
}

void FieldText::append(char32_t c) {
  if (typed_.size() == KEPT_CHARS) typed_.erase(0, 1);
  typed_.push_back(c);
}

void FieldText::key(const live::KeyClass& key) {
  fresh_ = false;
  switch (key.kind()) {
    case live::KeyClass::Kind::Char:
    case live::KeyClass::Kind::WordEnd:
      append(key.scalar());
      return;
    case live::KeyClass::Kind::Backspace:
      // What it erased when nothing is kept was there before the reset, unseen.
      if (!typed_.empty()) typed_.pop_back();
      return;
    case live::KeyClass::Kind::Reset:
      typed_.clear();
      return;
  }
}

void FieldText::surrounding(std::u32string_view before_cursor, bool selection) {
  // Only the end is ever compared.
  if (before_cursor.size() > KEPT_CHARS)
    before_cursor.remove_prefix(before_cursor.size() - KEPT_CHARS);
  before_cursor_.assign(before_cursor);
  selection_ = selection;
  fresh_ = true;
}

bool FieldText::typed_at_least(std::size_t count) const { return typed_.size() >= count; }

bool FieldText::confirms_last(std::size_t count) const {
  if (!fresh_ || selection_ || !typed_at_least(count)) return false;
  // Everything kept is compared, not only the word: a report from before the client applied
  // the last keys would have to repeat what was typed since the reset to pass.
  return std::u32string_view(before_cursor_).ends_with(typed_);
}

void FieldText::replaced(std::size_t erased, std::u32string_view typed) {
  typed_.erase(typed_.size() - std::min(erased, typed_.size()));
  for (const char32_t c : typed) append(c);
  fresh_ = false;
}

}  // namespace imlovar::platform::ibus
