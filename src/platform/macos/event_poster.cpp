#include "platform/macos/event_poster.hpp"

#include <utf8.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <string>

#include "platform/macos/own_events.hpp"
#include "platform/macos/utf16.hpp"

namespace imlovar::platform::macos {

std::unique_ptr<EventBatch> EventBatch::open() {
  CfPtr<CGEventSourceRef> source(CGEventSourceCreate(kCGEventSourceStateHIDSystemState));
  if (!source) return nullptr;
  return std::unique_ptr<EventBatch>(new EventBatch(std::move(source)));
}

CGEventRef EventBatch::add(CGKeyCode key_code, bool down) {
  if (void_) return nullptr;
  CfPtr<CGEventRef> event(CGEventCreateKeyboardEvent(source_.get(), key_code, down));
  if (!event) {
    void_ = true;
    return nullptr;
  }
  CGEventSetIntegerValueField(event.get(), kCGEventSourceUserData, OWN_EVENT_TAG);
  events_.push_back(std::move(event));
  return events_.back().get();
}

bool EventBatch::prepare_key(CGKeyCode key_code, bool down) {
  return add(key_code, down) != nullptr;
}

bool EventBatch::prepare_text(std::u16string_view text) {
  while (!text.empty()) {
    const auto length = piece_length(text, MAX_TEXT_EVENT_UNITS);
    std::array<UniChar, MAX_TEXT_EVENT_UNITS> units{};
    std::copy_n(text.begin(), length, units.begin());
    CGEventRef down = add(TEXT_KEY_CODE, true);
    if (down == nullptr) return false;
    CGEventKeyboardSetUnicodeString(down, length, units.data());
    if (add(TEXT_KEY_CODE, false) == nullptr) return false;
    text.remove_prefix(length);
  }
  return !void_;
}

bool EventBatch::prepare_text(std::string_view utf8) {
  std::string valid;
  utf8::replace_invalid(utf8.begin(), utf8.end(), std::back_inserter(valid));
  std::u16string text;
  utf8::utf8to16(valid.begin(), valid.end(), std::back_inserter(text));
  return prepare_text(std::u16string_view(text));
}

bool EventBatch::post() {
  const bool whole = !void_;
  if (whole) {
    for (const auto& event : events_) CGEventPost(kCGHIDEventTap, event.get());
  }
  events_.clear();
  void_ = false;
  return whole;
}

}  // namespace imlovar::platform::macos
