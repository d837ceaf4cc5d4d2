// Test-side control of the simulated Apple frameworks: the state the system would have (trust,
// secure input, the front application), the keyboard the user types on, failures on demand, and
// a record of what was posted and opened. Every function is safe to call from any thread.
#pragma once

#include <CoreGraphics/CoreGraphics.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace imlovar::standin {

// Long enough to mean "hung", never a measure of speed.
inline constexpr std::chrono::seconds HANG_GUARD{20};

// Back to a trusted process, no secure input, TextEdit in front, English ("en-US") as the only
// preferred language, no failures, empty records.
// Leaves existing objects alone.
void reset();

// Core Foundation objects created and not yet freed (run loops of live threads included).
std::size_t live_objects();

// Calls that fail until the next `set_failures`.
struct Failures {
  bool tap_creation = false;           // CGEventTapCreate
  bool port_source_creation = false;   // CFMachPortCreateRunLoopSource
  bool source_creation = false;        // CFRunLoopSourceCreate
  bool event_source_creation = false;  // CGEventSourceCreate
  int keyboard_event = -1;  // this CGEventCreateKeyboardEvent call (0 = the next) returns NULL
};
void set_failures(const Failures& failures);

// Without trust no event tap can be created, as on a Mac.
void set_trusted(bool trusted);
void set_secure_input(bool on);
// The bundle id of the frontmost application; absent: none in front, or one without a bundle id.
void set_front_app(std::optional<std::string> bundle_id);
// How often the front application was asked for.
int front_app_queries();
std::vector<std::string> opened_urls();

// The user's preferred languages in System Settings, most wanted first, as language tags
// ("uz-Latn-UZ", "ru-RU"); what CFLocaleCopyPreferredLanguages answers.
void set_preferred_languages(std::vector<std::string> languages);

// A key-down from the keyboard, entering at the HID level: every enabled tap whose mask wants
// key-downs receives it on its run loop's thread, and the focused text field takes it.
struct KeyPress {
  CGKeyCode key_code = 0;
  CGEventFlags flags{};
  std::u16string text;  // the Unicode string the layout produced
  std::int64_t user_data = 0;
};
void press(const KeyPress& key);

// The system switches every enabled tap off (`reason` is kCGEventTapDisabledByTimeout or
// kCGEventTapDisabledByUserInput): pending events are dropped, the tap receives the notice (with
// no event), and events are dropped until the tap is enabled again.
void disable_taps(CGEventType reason);

struct TapInfo {
  CGEventTapLocation location;
  CGEventTapPlacement placement;
  CGEventTapOptions options;
  CGEventMask mask;
  bool enabled;
};
// Taps that exist and are not invalidated, oldest first.
std::vector<TapInfo> taps();

// Every event a tap received has been handled (false after HANG_GUARD).
bool wait_until_idle();
// `loop` sleeps inside CFRunLoopRun (false after HANG_GUARD).
bool wait_until_waiting(CFRunLoopRef loop);

struct PostedEvent {
  CGEventTapLocation location{};
  CGEventType type{};
  CGKeyCode key_code = 0;
  std::int64_t user_data = 0;
  std::u16string text;                               // the Unicode string set on the event
  std::optional<CGEventSourceStateID> source_state;  // absent for an event made without a source
  bool operator==(const PostedEvent&) const = default;
};
void PrintTo(const PostedEvent& event, std::ostream* os);
std::vector<PostedEvent> posted();
// Waits until at least `count` events were posted (false after HANG_GUARD).
bool wait_until_posted(std::size_t count);

// The text field with the keyboard focus, as an application that keeps only the first 20 UTF-16
// units of a key event's text would show it: key code 51 erases one character, any other key-down
// adds its text (key code 0 without a Unicode string types "a", as the US layout would).
std::u32string focused_text();

}  // namespace imlovar::standin
