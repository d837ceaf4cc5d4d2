#include "platform/macos/event_poster.hpp"

#include <CoreGraphics/CoreGraphics.h>

#include <algorithm>
#include <array>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include "platform/macos/cf_handles.hpp"
#include "platform/macos/key_codes.hpp"
#include "platform/macos/own_events.hpp"
#include "util/utf.hpp"

namespace imlovar::platform::macos {

// Shared by the poster and its batches, so that a batch outliving the poster is still refused.
struct QuartzPoster::Gate {
  std::mutex mutex;  // held while a burst goes out, so two bursts never interleave
  bool closed = false;
};

namespace {

bool is_high_surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The length of the first piece of `text` of at most `max_units` (at least 2) that does not end
// between the two halves of a surrogate pair.
std::size_t piece_length(std::u16string_view text, std::size_t max_units) {
  std::size_t length = std::min(text.size(), max_units);
  if (length > 1 && length < text.size() && is_high_surrogate(text[length - 1]) &&
      is_low_surrogate(text[length])) {
    --length;
  }
  return length;
}

class QuartzBatch final : public live::EventBatch {
 public:
  QuartzBatch(std::shared_ptr<QuartzPoster::Gate> gate, CfPtr<CGEventSourceRef> source)
      : gate_(std::move(gate)), source_(std::move(source)) {}

  bool add_key(std::int64_t key_code, bool down) override {
    if (key_code < 0 || key_code > std::numeric_limits<CGKeyCode>::max()) return spoil();
    return add(static_cast<CGKeyCode>(key_code), down) != nullptr;
  }

  bool add_text(std::string_view utf8) override {
    const std::u16string units = util::utf::to_utf16(utf8);
    std::u16string_view text = units;
    while (!text.empty()) {
      const auto length = piece_length(text, MAX_TEXT_EVENT_UNITS);
      std::array<UniChar, MAX_TEXT_EVENT_UNITS> piece{};
      std::copy_n(text.begin(), length, piece.begin());
      CGEventRef down = add(TEXT_KEY_CODE, true);
      if (down == nullptr) return false;
      CGEventKeyboardSetUnicodeString(down, length, piece.data());
      if (add(TEXT_KEY_CODE, false) == nullptr) return false;
      text.remove_prefix(length);
    }
    return !spoiled_;
  }

  bool post(const std::function<bool()>& still_current) override {
    const std::lock_guard lock(gate_->mutex);
    if (gate_->closed || spoiled_ || !still_current()) return false;
    for (const auto& event : events_) CGEventPost(kCGHIDEventTap, event.get());
    events_.clear();
    return true;
  }

 private:
  // Once one event cannot be made the batch never posts.
  bool spoil() {
    spoiled_ = true;
    return false;
  }

  // Makes one tagged event and keeps it; null (and the batch spoiled) when it cannot be made.
  CGEventRef add(CGKeyCode key_code, bool down) {
    if (spoiled_) return nullptr;
    CfPtr<CGEventRef> event(CGEventCreateKeyboardEvent(source_.get(), key_code, down));
    if (!event) {
      spoil();
      return nullptr;
    }
    CGEventSetIntegerValueField(event.get(), kCGEventSourceUserData, OWN_EVENT_TAG);
    events_.push_back(std::move(event));
    return events_.back().get();
  }

  std::shared_ptr<QuartzPoster::Gate> gate_;
  CfPtr<CGEventSourceRef> source_;
  std::vector<CfPtr<CGEventRef>> events_;
  bool spoiled_ = false;
};

}  // namespace

QuartzPoster::QuartzPoster() : gate_(std::make_shared<Gate>()) {}

QuartzPoster::~QuartzPoster() { close(); }

std::unique_ptr<live::EventBatch> QuartzPoster::open() {
  {
    const std::lock_guard lock(gate_->mutex);
    if (gate_->closed) return nullptr;
  }
  CfPtr<CGEventSourceRef> source(CGEventSourceCreate(kCGEventSourceStateHIDSystemState));
  if (!source) return nullptr;
  return std::make_unique<QuartzBatch>(gate_, std::move(source));
}

void QuartzPoster::close() {
  const std::lock_guard lock(gate_->mutex);
  gate_->closed = true;
}

}  // namespace imlovar::platform::macos
