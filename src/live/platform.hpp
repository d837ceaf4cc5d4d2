// What the live pipeline needs of the operating system, one implementation per platform
// (src/platform/<name>), picked at build time. Nothing here names a platform type.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace imlovar::live {

// One key press as the keyboard source saw it.
struct KeyEvent {
  std::int64_t key_code = 0;  // the classifier's key-code numbers (Return 36, BackSpace 51, ...)
  bool command = false;       // a Command-like modifier is held (Super or Alt on Linux)
  bool control = false;
  std::u16string_view text;   // what the key produced under the active layout; may be empty
  bool own = false;           // posted by this process (the replacer's own events)
};

// Receives the source's events on the tap thread.
class KeySink {
 public:
  virtual ~KeySink() = default;
  virtual void on_key(const KeyEvent& event) = 0;
  // The system switched the source off (for example because callbacks were too slow).
  virtual void on_disabled() = 0;
};

// A listen-only source of key-down events. Its `run` is the body of the tap thread.
class KeyboardSource {
 public:
  enum class RunResult {
    NoTap,        // the keyboard could not be observed; `ready` was not called
    NoRunLoop,    // observing started but could not be attached to the thread's loop
    Stopped,      // ran until `stop`
  };

  virtual ~KeyboardSource() = default;

  // Sets up on the calling thread; once events flow it calls `ready` exactly once, then delivers
  // events to `sink` until `stop` is called. Never calls `ready` on a failure.
  virtual RunResult run(KeySink& sink, const std::function<void()>& ready) = 0;

  // Any thread: makes a running (or about to run) `run` return soon.
  virtual void stop() = 0;

  // Tap thread, from `KeySink::on_disabled`: switches a disabled source back on.
  virtual void reenable() = 0;
};

// A burst of synthetic key events. Every event is first made, then all are posted together: a
// burst is all or nothing, so a word is never erased without its replacement. Every event is
// marked as this process's own, the way the platform allows, so the keyboard source reports it
// with `own` set.
class EventBatch {
 public:
  virtual ~EventBatch() = default;  // releases the event source
  // Called once, before the first event: waits until every key typed before this batch took
  // hold has reached the keyboard source (and so counted in the live pipeline). False when that
  // cannot be confirmed; the batch then posts nothing. Sources that never lag need not wait.
  virtual bool wait_for_earlier_keys() { return true; }
  // Makes one key event by the classifier's key-code numbers; false when it cannot be made.
  virtual bool add_key(std::int64_t key_code, bool down) = 0;
  // Makes the events that type `text` (valid UTF-8); false when they cannot be made.
  virtual bool add_text(std::string_view text) = 0;
  // Posts every event made so far, in order, back to back. A burst cut short (the process
  // killed) leaves no key held down.
  virtual void post() = 0;
};

class EventPoster {
 public:
  virtual ~EventPoster() = default;
  // Null when no event source can be created, or after `close`.
  virtual std::unique_ptr<EventBatch> open() = 0;
  // At exit: waits for a burst in progress to end, then undoes what posting changed in the
  // system (keymap bindings). Later bursts are refused.
  virtual void close() {}
};

class SystemQueries {
 public:
  virtual ~SystemQueries() = default;
  // Secure keyboard entry is on (a password field has the focus).
  virtual bool secure_input_enabled() = 0;
  // The identifier of the frontmost application (bundle id on macOS, WM_CLASS class on X11).
  virtual std::optional<std::string> frontmost_app_id() = 0;
  // The process may observe and post keyboard events.
  virtual bool accessibility_trusted() = 0;
  // Sends the user to where the permission is granted; not waited for, failures ignored.
  virtual void open_accessibility_settings() = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;
  virtual std::unique_ptr<KeyboardSource> make_keyboard_source() = 0;
  virtual EventPoster& poster() = 0;
  virtual SystemQueries& queries() = 0;
};

// The build's platform backend (src/platform/<name>).
std::unique_ptr<Platform> make_platform();

}  // namespace imlovar::live
