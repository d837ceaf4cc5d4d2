// Simulated Quartz events: event taps, keyboard events, posting, and the focused text field.
#include <CoreGraphics/CoreGraphics.h>

#include <algorithm>

#include "sim/world.hpp"

namespace imlovar::standin::detail {
namespace {

constexpr CGKeyCode BACKSPACE = 51;
constexpr std::size_t FIELD_UNITS_PER_EVENT = 20;

void append_utf16(std::u32string& out, std::u16string_view units) {
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char32_t unit = units[i];
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      out.push_back(0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      ++i;
    } else {
      out.push_back(unit >= 0xD800 && unit <= 0xDFFF ? U'\uFFFD' : unit);
    }
  }
}

// What an application that keeps 20 units of a key event's text does with a key-down.
void type_into_focused_field(const Event& event) {
  auto& text = world().focused_text;
  const auto key_code =
      event.fields.contains(kCGKeyboardEventKeycode) ? event.fields.at(kCGKeyboardEventKeycode) : 0;
  if (key_code == BACKSPACE) {
    if (!text.empty()) text.pop_back();
    return;
  }
  std::u16string_view typed =
      event.text ? std::u16string_view(*event.text) : (key_code == 0 ? u"a" : u"");
  append_utf16(text, typed.substr(0, FIELD_UNITS_PER_EVENT));
}

Event* event_of(CGEventRef ref, const char* call) { return as<Event>(ref, call); }

}  // namespace

void drop_queue(Port* port, Graveyard& dead) {
  for (const Delivery& delivery : port->queue) {
    if (delivery.event != nullptr) release(delivery.event, dead);
  }
  port->queue.clear();
}

void Port::unlink(Graveyard& dead) {
  std::erase(world().taps, this);
  drop_queue(this, dead);
}

void deliver(Event* event, CGEventTapLocation location, Graveyard&) {
  auto& w = world();
  for (Port* tap : w.taps) {
    const bool wanted = event->type < 64 && (tap->info.mask & CGEventMaskBit(event->type)) != 0;
    if (tap->valid && tap->info.enabled && tap->info.location >= location && wanted) {
      retain(event);
      tap->queue.push_back({event->type, event});
    }
  }
  if (event->type == kCGEventKeyDown) type_into_focused_field(*event);
  w.changed.notify_all();
}

}  // namespace imlovar::standin::detail

using namespace imlovar::standin::detail;

extern "C" {

CFMachPortRef CGEventTapCreate(CGEventTapLocation tap, CGEventTapPlacement place,
                               CGEventTapOptions options, CGEventMask eventsOfInterest,
                               CGEventTapCallBack callback, void* userInfo) {
  if (callback == nullptr) fail("CGEventTapCreate", "no callback");
  const std::lock_guard lock(world().mutex);
  if (!world().trusted || world().failures.tap_creation) return nullptr;
  auto* port = create<Port>();
  // Taps are enabled when created.
  port->info = {tap, place, options, eventsOfInterest, true};
  port->callback = callback;
  port->user_info = userInfo;
  world().taps.push_back(port);
  return ref_of<CFMachPortRef>(port);
}

void CGEventTapEnable(CFMachPortRef tap, bool enable) {
  Graveyard dead;
  const std::lock_guard lock(world().mutex);
  auto* port = as<Port>(tap, "CGEventTapEnable");
  if (!port->valid) return;
  port->info.enabled = enable;
  if (!enable) drop_queue(port, dead);
}

CGEventSourceRef CGEventSourceCreate(CGEventSourceStateID stateID) {
  const std::lock_guard lock(world().mutex);
  if (world().failures.event_source_creation) return nullptr;
  auto* source = create<EventSource>();
  source->state = stateID;
  return ref_of<CGEventSourceRef>(source);
}

CGEventRef CGEventCreateKeyboardEvent(CGEventSourceRef source, CGKeyCode virtualKey, bool keyDown) {
  const std::lock_guard lock(world().mutex);
  auto& w = world();
  std::optional<CGEventSourceStateID> state;
  if (source != nullptr) state = as<EventSource>(source, "CGEventCreateKeyboardEvent")->state;
  if (w.keyboard_events_made++ == w.failures.keyboard_event) return nullptr;
  auto* event = create<Event>();
  event->type = keyDown ? kCGEventKeyDown : kCGEventKeyUp;
  event->fields[kCGKeyboardEventKeycode] = virtualKey;
  event->source_state = state;
  return ref_of<CGEventRef>(event);
}

void CGEventPost(CGEventTapLocation tap, CGEventRef event) {
  Graveyard dead;
  const std::lock_guard lock(world().mutex);
  auto* posted = event_of(event, "CGEventPost");
  world().posted.push_back({
      .location = tap,
      .type = posted->type,
      .key_code = static_cast<CGKeyCode>(posted->fields[kCGKeyboardEventKeycode]),
      .user_data = posted->fields[kCGEventSourceUserData],
      .text = posted->text.value_or(u""),
      .source_state = posted->source_state,
  });
  deliver(posted, tap, dead);
}

int64_t CGEventGetIntegerValueField(CGEventRef event, CGEventField field) {
  const std::lock_guard lock(world().mutex);
  const auto& fields = event_of(event, "CGEventGetIntegerValueField")->fields;
  const auto found = fields.find(field);
  return found == fields.end() ? 0 : found->second;
}

void CGEventSetIntegerValueField(CGEventRef event, CGEventField field, int64_t value) {
  const std::lock_guard lock(world().mutex);
  event_of(event, "CGEventSetIntegerValueField")->fields[field] = value;
}

CGEventFlags CGEventGetFlags(CGEventRef event) {
  const std::lock_guard lock(world().mutex);
  return event_of(event, "CGEventGetFlags")->flags;
}

void CGEventKeyboardGetUnicodeString(CGEventRef event, UniCharCount maxStringLength,
                                     UniCharCount* actualStringLength, UniChar* unicodeString) {
  const std::lock_guard lock(world().mutex);
  const auto text = event_of(event, "CGEventKeyboardGetUnicodeString")->text.value_or(u"");
  const auto copied = std::min<std::size_t>(maxStringLength, text.size());
  std::copy_n(text.begin(), copied, unicodeString);
  // The whole string's length, which may be more than was copied: callers must not trust it.
  if (actualStringLength != nullptr) *actualStringLength = text.size();
}

void CGEventKeyboardSetUnicodeString(CGEventRef event, UniCharCount stringLength,
                                     const UniChar* unicodeString) {
  const std::lock_guard lock(world().mutex);
  event_of(event, "CGEventKeyboardSetUnicodeString")->text =
      std::u16string(unicodeString, unicodeString + stringLength);
}

}  // extern "C"
