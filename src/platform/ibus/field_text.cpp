#include "platform/ibus/field_text.hpp"

#include <algorithm>
#include <utility>

#include "util/utf.hpp"

namespace imlovar::platform::ibus {
namespace {

bool is_ascii(std::u32string_view text) {
  return std::all_of(text.begin(), text.end(), [](char32_t c) { return c < 0x80; });
}

// The last `size` characters (all when there are fewer).
std::u32string_view last(std::u32string_view text, std::size_t size) {
  return text.substr(text.size() - std::min(size, text.size()));
}

}  // namespace

void FieldText::reset() {
  typed_.clear();
  fresh_ = false;
  edit_unseen_ = false;
}

void FieldText::append(char32_t c) {
  if (typed_.size() == KEPT_CHARS) typed_.erase(0, 1);
  typed_.push_back(c);
}

void FieldText::key(const live::KeyClass& key) {
  backspace_after_report_ =
      key.kind() == live::KeyClass::Kind::Backspace && fresh_ && !selection_ && !edit_unseen_;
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

void FieldText::surrounding(std::string_view text, std::size_t cursor, std::size_t anchor) {
  backspace_after_report_ = false;
  readings_.clear();
  selection_ = anchor != cursor;
  fresh_ = true;
  const std::u32string all = util::utf::to_utf32(text);
  const auto reading = [](std::u32string_view before, Unit unit) {
    return Before{std::u32string(last(before, KEPT_CHARS)), before.size(), unit};
  };
  std::u32string by_chars;
  const bool chars_fit = cursor <= all.size();
  if (chars_fit) by_chars = all.substr(0, cursor);
  // A byte offset must fall between two characters of valid UTF-8.
  std::u32string by_bytes;
  const bool bytes_fit = cursor <= text.size() && util::utf::is_valid_utf8(text.substr(0, cursor));
  if (bytes_fit) by_bytes = util::utf::to_utf32(text.substr(0, cursor));
  if (chars_fit && bytes_fit && by_chars == by_bytes) {
    readings_.push_back(reading(by_chars, Unit::Unknown));
  } else {
    if (chars_fit) readings_.push_back(reading(by_chars, Unit::Chars));
    if (bytes_fit) readings_.push_back(reading(by_bytes, Unit::Bytes));
  }
  if (edit_unseen_ && std::any_of(readings_.begin(), readings_.end(), [this](const Before& r) {
        return std::u32string_view(r.tail).ends_with(typed_);
      })) {
    edit_unseen_ = false;
  }
}

bool FieldText::typed_at_least(std::size_t count) const { return typed_.size() >= count; }

bool FieldText::only_at_the_end(std::size_t count) const {
  const std::u32string_view typed(typed_);
  const auto word = last(typed, count);
  // Earlier, whole: a report from when the client had applied keys only up to there would show
  // the same end.
  for (std::size_t end = count; end < typed.size(); ++end) {
    if (typed.substr(end - count, count) == word) return false;
  }
  // Or its end first in what was typed, the rest of it from before.
  for (std::size_t size = 1; size < count && size < typed.size(); ++size) {
    if (typed.substr(0, size) == word.substr(count - size)) return false;
  }
  return true;
}

bool FieldText::confirms_last(std::size_t count) {
  if (!fresh_ || selection_ || !typed_at_least(count)) return false;
  // The report shows the word but not what was typed before it: the application changed the
  // field itself. Unless the same letters came earlier (or our last edit is still to show), no
  // report from a client still keys behind can end with the word: it is adopted at once.
  if (confirm_typed()) return true;
  return !edit_unseen_ && only_at_the_end(count) && adopt_showing(count);
}

bool FieldText::confirm_typed() {
  // Everything kept is compared, not only the word: a report from before the client applied
  // the last keys would have to repeat what was typed since the reset to pass.
  std::vector<const Before*> showing;
  for (const auto& reading : readings_) {
    if (std::u32string_view(reading.tail).ends_with(typed_)) showing.push_back(&reading);
  }
  if (showing.empty()) return false;
  confirmed_ = *showing.front();
  // Both readings show it (the same text twice, as in «uy uy »): the count stays unknown.
  if (showing.size() > 1) confirmed_.unit = Unit::Unknown;
  return true;
}

bool FieldText::last_are_ascii(std::size_t count) const {
  return typed_at_least(count) && is_ascii(last(typed_, count));
}

bool FieldText::adopt_report(std::size_t count) {
  if (!fresh_ || selection_ || !typed_at_least(count)) return false;
  return adopt_showing(count);
}

bool FieldText::adopt_showing(std::size_t count) {
  const auto word = last(typed_, count);
  for (const auto& reading : readings_) {
    const std::u32string_view before(reading.tail);
    if (!before.ends_with(word)) continue;
    std::size_t kept = count;
    while (kept < typed_.size() && before.ends_with(last(typed_, kept + 1))) ++kept;
    typed_.erase(0, typed_.size() - kept);
    return confirm_typed();
  }
  return false;
}

bool FieldText::backspace_applied() {
  if (!std::exchange(backspace_after_report_, false) || fresh_ || readings_.empty()) return false;
  // At the start of the text the BackSpace took nothing: there is nothing to tell.
  if (std::any_of(readings_.begin(), readings_.end(),
                  [](const Before& reading) { return reading.length == 0; })) {
    return false;
  }
  for (auto& reading : readings_) {
    if (!reading.tail.empty()) reading.tail.pop_back();
    --reading.length;
  }
  fresh_ = true;
  return true;
}

void FieldText::erasing(std::size_t count) {
  expected_ = confirmed_;
  const std::size_t gone = std::min(count, expected_.tail.size());
  expected_.tail.erase(expected_.tail.size() - gone);
  expected_.length -= std::min(count, expected_.length);
  fresh_ = false;
}

bool FieldText::shows_erased() const {
  if (!fresh_ || selection_) return false;
  return std::any_of(readings_.begin(), readings_.end(), [this](const Before& reading) {
    if (reading.length != expected_.length) return false;
    const std::size_t compared = std::min(reading.tail.size(), expected_.tail.size());
    return last(reading.tail, compared) == last(expected_.tail, compared);
  });
}

void FieldText::replaced(std::size_t erased, std::u32string_view typed) {
  typed_.erase(typed_.size() - std::min(erased, typed_.size()));
  for (const char32_t c : typed) append(c);
  fresh_ = false;
  edit_unseen_ = true;
}

}  // namespace imlovar::platform::ibus
