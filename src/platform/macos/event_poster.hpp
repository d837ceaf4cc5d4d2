// The event poster on macOS: synthetic key events from an event source in the HID system state,
// posted at the HID level, every one tagged as our own.
#pragma once

#include <cstddef>
#include <memory>

#include "live/platform.hpp"

namespace imlovar::platform::macos {

// Many applications keep only the first 20 UTF-16 units of a key event's text, so longer text
// goes out in several events.
inline constexpr std::size_t MAX_TEXT_EVENT_UNITS = 20;

// Batches make every event first and post only when all could be made. Keys go out by their
// virtual key codes (the classifier's numbers); text as key-down events for key code 0, each
// carrying at most MAX_TEXT_EVENT_UNITS units and never half a surrogate pair, each followed by
// its key-up, as a real key press would be. One burst goes out at a time, back to back.
class QuartzPoster final : public live::EventPoster {
 public:
  QuartzPoster();
  ~QuartzPoster() override;
  // Null when no event source can be created, or after `close`.
  std::unique_ptr<live::EventBatch> open() override;
  // Waits for a burst being posted to end; later bursts are refused. Posting changes nothing in
  // the system that would have to be undone.
  void close() override;

  struct Gate;  // what the batches share with the poster (event_poster.cpp)

 private:
  std::shared_ptr<Gate> gate_;
};

}  // namespace imlovar::platform::macos
