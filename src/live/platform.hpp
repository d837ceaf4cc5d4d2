// What the live pipeline needs of the operating system, one implementation per platform
// (src/platform/<name>), chosen by src/platform's factory. Nothing here names a platform type.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace imlovar::live {

// The classifier's key numbers; every backend maps its keys onto them. Keys not listed here
// (letters, digits, punctuation, space...) are reported with any other number (0 is fine) and
// their text.
namespace key {
enum Code : std::int64_t {
  RETURN = 36,
  TAB = 48,
  BACKSPACE = 51,
  ESCAPE = 53,
  KEYPAD_ENTER = 76,
  HOME = 115,
  PAGE_UP = 116,
  FORWARD_DELETE = 117,
  F4 = 118,
  END = 119,
  F2 = 120,
  PAGE_DOWN = 121,
  LEFT = 123,
  RIGHT = 124,
  DOWN = 125,
  UP = 126,
};
}  // namespace key

// A key that the backend keeps from the application for a moment: Return, Enter or Tab that
// ended a word, held so that the word is replaced before the key acts (sends a chat message,
// moves the focus). Dropping the last reference lets the key go on; the backend also lets it go
// by itself after HELD_KEY_LIMIT, and before any later key.
class HeldKey {
 public:
  virtual ~HeldKey() = default;
};

inline constexpr std::chrono::milliseconds HELD_KEY_LIMIT{50};

// Offered with a key that the backend sees before the application and can hold.
class KeyHolder {
 public:
  virtual ~KeyHolder() = default;
  // Keeps the key being delivered from the application; on the delivering thread, during
  // `on_key` only.
  virtual std::shared_ptr<HeldKey> hold() = 0;
};

// One key press as the keyboard source saw it. The backend's own synthetic events never reach
// the sink: each backend recognises and drops them itself.
struct KeyEvent {
  std::int64_t key_code = 0;  // key::Code numbers for the keys listed there
  bool command = false;       // a Command-like modifier is held (Super or Alt on Linux)
  bool control = false;
  std::u32string_view text;  // what the key produced under the active layout; may be empty
  KeyHolder* holder = nullptr;  // set when the key can be held (Return, Enter, Tab)
};

// Receives the source's key presses, one thread at a time (the source's).
class KeySink {
 public:
  virtual ~KeySink() = default;
  virtual void on_key(const KeyEvent& event) = 0;
  // A key already reported may reach the application as another character, or as none: what
  // it types was changed after it was pressed (another program typed it through a keycode bound
  // for a moment), and the application may read it under the new binding. `keys_ago` counts the
  // keys reported since it (0: the last one). Its word cannot be replaced safely.
  virtual void on_key_uncertain(std::size_t keys_ago) { (void)keys_ago; }
};

// A listen-only source of key-down events. Its `run` is the body of the tap thread.
class KeyboardSource {
 public:
  enum class RunResult {
    NoTap,      // the keyboard could not be observed; `ready` was not called
    NoRunLoop,  // observing started but could not be attached to the thread's loop
    Stopped,    // ran until `stop`
  };
  virtual ~KeyboardSource() = default;
  // Sets up; once events flow it calls `ready` exactly once, then delivers key presses to `sink`
  // (on this thread or on a thread of the backend's own, never on two at once) until `stop` is
  // called; returns only after the last delivery has ended. Never calls `ready` on a failure.
  virtual RunResult run(KeySink& sink, const std::function<void()>& ready) = 0;
  // Any thread: makes a running (or about to run) `run` return soon.
  virtual void stop() = 0;
};

// A burst of synthetic key events. Every event is first made, then all are posted together: a
// burst is all or nothing, so a word is never erased without its replacement.
class EventBatch {
 public:
  virtual ~EventBatch() = default;
  // Called once, before the first event is made: waits until every key typed before this batch
  // took hold has reached the keyboard source (and so was counted). False when that cannot be
  // confirmed; the batch then posts nothing. Sources that never lag need not wait.
  virtual bool wait_for_earlier_keys() { return true; }
  // Makes one key event by the classifier's numbers (only key::BACKSPACE, down and up, is
  // used); false when it cannot be made.
  virtual bool add_key(std::int64_t key_code, bool down) = 0;
  // Makes the events that type `text` (valid UTF-8); false when they cannot be made.
  virtual bool add_text(std::string_view text) = 0;
  // Posts every event made so far, in order, back to back, unless `still_current` answers false
  // when asked right before the first one goes out, on the thread where keys are counted (so no
  // key typed meanwhile can be erased). True when the events were posted. A burst cut short
  // (the process killed) leaves no key held down. May block the calling (worker) thread.
  virtual bool post(const std::function<bool()>& still_current) = 0;
};

class EventPoster {
 public:
  virtual ~EventPoster() = default;
  // Null when no event source can be created, or after `close`.
  virtual std::unique_ptr<EventBatch> open() = 0;
  // Main thread, at exit: waits for a burst in progress to end, then undoes what posting changed
  // in the system. Later bursts are refused. Must not deadlock with a batch in progress.
  virtual void close() {}
};

class SystemQueries {
 public:
  virtual ~SystemQueries() = default;
  // Secure entry (a password or PIN field) has the focus.
  virtual bool secure_input_enabled() = 0;
  // The identifier of the frontmost application (bundle id on macOS, WM_CLASS class on X11; a
  // backend may report an id of its own, listed in its blocked ids, e.g. for a terminal field).
  virtual std::optional<std::string> frontmost_app_id() = 0;
  // A value that changes whenever the keyboard focus moves to another window or field, so that a
  // Backspace can tell it is still where the last replacement was typed. Nothing when the backend
  // cannot tell (the focus then counts as unmoved).
  virtual std::optional<std::uint64_t> focus_token() { return std::nullopt; }
  // The process may observe keys and post text.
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
  // Front applications whose typed words are left alone, compared exactly.
  virtual std::span<const std::string_view> blocked_app_ids() const = 0;
  // What the panel says when live transform cannot start for want of permission: what the user
  // must do on this platform, now (it may ask the system what stands in the way).
  virtual std::string permission_hint() = 0;
  // A step the panel may offer beside the hint as a button, run only when the user clicks it:
  // the button's label, empty when there is none now.
  virtual std::string setup_step_label() { return {}; }
  // Runs that step if it is still called for; true when it was started.
  virtual bool run_setup_step() { return false; }
  // From now on, runs `changed` on the main loop whenever `accessibility_trusted` may answer
  // differently (e.g. the user chose an input source, or a service came back), replacing an
  // earlier `changed`. Platforms that cannot tell never call it.
  virtual void watch_trust(std::function<void()> /*changed*/) {}
  // The application's configuration folder (not created).
  virtual std::optional<std::filesystem::path> config_directory() const = 0;
};

}  // namespace imlovar::live
