// Simulated system state (Accessibility trust, secure input, the workspace) and the test-side
// controls of the simulator.
#include <ApplicationServices/ApplicationServices.h>
#include <Carbon/Carbon.h>

#include <algorithm>

#include "platform/macos/workspace.hpp"
#include "sim/world.hpp"

using namespace imlovar::standin::detail;

extern "C" {

Boolean AXIsProcessTrusted(void) {
  const std::lock_guard lock(world().mutex);
  return world().trusted ? 1 : 0;
}

Boolean IsSecureEventInputEnabled(void) {
  const std::lock_guard lock(world().mutex);
  return world().secure_input ? 1 : 0;
}

}  // extern "C"

// What workspace.mm answers on a Mac.
namespace imlovar::platform::macos {

std::optional<std::string> frontmost_bundle_id() {
  const std::lock_guard lock(world().mutex);
  ++world().front_app_queries;
  return world().front_app;
}

bool open_url(const std::string& address) {
  const std::lock_guard lock(world().mutex);
  world().opened_urls.push_back(address);
  return true;
}

}  // namespace imlovar::platform::macos

namespace imlovar::standin {

void reset() {
  const std::lock_guard lock(world().mutex);
  auto& w = world();
  w.failures = {};
  w.keyboard_events_made = 0;
  w.trusted = true;
  w.secure_input = false;
  w.front_app = "com.apple.TextEdit";
  w.front_app_queries = 0;
  w.opened_urls.clear();
  w.posted.clear();
  w.focused_text.clear();
  w.preferred_languages = {"en-US"};
}

std::size_t live_objects() {
  const std::lock_guard lock(world().mutex);
  return world().live.size();
}

void set_failures(const Failures& failures) {
  const std::lock_guard lock(world().mutex);
  world().failures = failures;
  world().keyboard_events_made = 0;
}

void set_trusted(bool trusted) {
  const std::lock_guard lock(world().mutex);
  world().trusted = trusted;
}

void set_secure_input(bool on) {
  const std::lock_guard lock(world().mutex);
  world().secure_input = on;
}

void set_front_app(std::optional<std::string> bundle_id) {
  const std::lock_guard lock(world().mutex);
  world().front_app = std::move(bundle_id);
}

int front_app_queries() {
  const std::lock_guard lock(world().mutex);
  return world().front_app_queries;
}

std::vector<std::string> opened_urls() {
  const std::lock_guard lock(world().mutex);
  return world().opened_urls;
}

void press(const KeyPress& key) {
  Graveyard dead;
  const std::lock_guard lock(world().mutex);
  auto* event = create<Event>();
  event->type = kCGEventKeyDown;
  event->fields[kCGKeyboardEventKeycode] = key.key_code;
  event->fields[kCGEventSourceUserData] = key.user_data;
  event->flags = key.flags;
  event->text = key.text;
  deliver(event, kCGHIDEventTap, dead);
  release(event, dead);
}

void disable_taps(CGEventType reason) {
  Graveyard dead;
  const std::lock_guard lock(world().mutex);
  for (Port* tap : world().taps) {
    if (!tap->info.enabled) continue;
    tap->info.enabled = false;
    drop_queue(tap, dead);
    tap->queue.push_back({reason, nullptr});
  }
  world().changed.notify_all();
}

std::vector<TapInfo> taps() {
  const std::lock_guard lock(world().mutex);
  std::vector<TapInfo> infos;
  for (const Port* tap : world().taps) infos.push_back(tap->info);
  return infos;
}

bool wait_until_idle() {
  std::unique_lock lock(world().mutex);
  return world().changed.wait_for(lock, HANG_GUARD, [] {
    return std::all_of(world().taps.begin(), world().taps.end(),
                       [](const Port* tap) { return tap->queue.empty() && tap->in_callback == 0; });
  });
}

bool wait_until_waiting(CFRunLoopRef loop) {
  std::unique_lock lock(world().mutex);
  auto* waited = as<RunLoop>(loop, "wait_until_waiting");
  return world().changed.wait_for(lock, HANG_GUARD, [waited] { return waited->waiting; });
}

void PrintTo(const PostedEvent& event, std::ostream* os) {
  *os << (event.type == kCGEventKeyDown ? "down("
          : event.type == kCGEventKeyUp ? "up("
                                        : "event(")
      << event.key_code;
  if (!event.text.empty()) {
    *os << ", text";
    for (const char16_t unit : event.text) *os << " " << std::hex << int{unit} << std::dec;
  }
  *os << ", tag " << std::hex << event.user_data << std::dec << ", at " << event.location
      << ", state ";
  if (event.source_state) {
    *os << *event.source_state;
  } else {
    *os << "none";
  }
  *os << ")";
}

std::vector<PostedEvent> posted() {
  const std::lock_guard lock(world().mutex);
  return world().posted;
}

bool wait_until_posted(std::size_t count) {
  std::unique_lock lock(world().mutex);
  return world().changed.wait_for(lock, HANG_GUARD,
                                  [count] { return world().posted.size() >= count; });
}

std::u32string focused_text() {
  const std::lock_guard lock(world().mutex);
  return world().focused_text;
}

}  // namespace imlovar::standin
