// The event poster on macOS: synthetic key events from an event source in the HID system state,
// posted at the HID level, every one tagged as our own.
#pragma once

#include <CoreGraphics/CoreGraphics.h>

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/macos/cf_handles.hpp"

namespace imlovar::platform::macos {

// Many applications keep only the first 20 UTF-16 units of a key event's text, so longer text
// goes out in several events.
inline constexpr std::size_t MAX_TEXT_EVENT_UNITS = 20;

// A burst of events that goes out whole or not at all: every event is created first, and if any
// cannot be, none is posted, so a word is never erased without its replacement.
class EventBatch {
 public:
  // Null when no event source can be created.
  static std::unique_ptr<EventBatch> open();

  // One key press or release. False when the event cannot be made; the batch is then void.
  bool prepare_key(CGKeyCode key_code, bool down);
  // Text as key-down events for key code 0, each carrying at most MAX_TEXT_EVENT_UNITS units and
  // never half a surrogate pair, each followed by its key-up, as a real key press would be.
  // False when an event cannot be made; the batch is then void.
  bool prepare_text(std::u16string_view text);
  bool prepare_text(std::string_view utf8);  // invalid UTF-8 is typed as U+FFFD

  // Posts every prepared event in order, or none when one could not be made, and empties the
  // batch. Returns whether it posted.
  bool post();

 private:
  explicit EventBatch(CfPtr<CGEventSourceRef> source) : source_(std::move(source)) {}
  CGEventRef add(CGKeyCode key_code, bool down);

  CfPtr<CGEventSourceRef> source_;
  std::vector<CfPtr<CGEventRef>> events_;
  bool void_ = false;
};

}  // namespace imlovar::platform::macos
