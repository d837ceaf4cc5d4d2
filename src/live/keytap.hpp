// The keyboard tap: a thread that watches key presses and feeds finished words to the page.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>

#include "live/app.hpp"
#include "live/platform.hpp"
#include "live/utf.hpp"
#include "live/word_buffer.hpp"

namespace imlovar::live {

// Key-code numbers every platform backend maps its keys onto.
inline constexpr std::int64_t BACKSPACE_KEY_CODE = 51;
inline constexpr std::array<std::int64_t, 15> RESET_KEY_CODES = {
    36,   // Return
    48,   // Tab
    53,   // Escape
    76,   // keypad Enter
    115,  // Home
    116,  // Page Up
    117,  // Forward Delete
    118,  // F4
    119,  // End
    120,  // F2
    121,  // Page Down
    123,  // Left
    124,  // Right
    125,  // Down
    126,  // Up
};
inline constexpr std::u32string_view WORD_END_PUNCTUATION = U".,!?;:";

// The most text looked at per key event.
inline constexpr std::size_t KEY_TEXT_UNITS = 8;
using KeyText = utf::SmallUtf8<KEY_TEXT_UNITS>;

// Counts every key the tap classifies; never reset. A word task compares it to tell whether the
// user pressed a key after the word ended.
inline std::atomic<std::uint64_t> GENERATION{0};

// `text` is the UTF-8 the key produced (possibly empty).
KeyClass classify(std::int64_t key_code, bool command, bool control, std::string_view text);

// Words longer than this are left as typed. The longest words of real Uzbek text are under 40
// letters; retyping a word holds the keyboard (on X11 the whole display) for about 0.1 ms a
// letter, so a "word" of thousands of letters, typed or pasted key by key, would freeze the
// desktop for a noticeable moment.
inline constexpr std::size_t MAX_REPLACED_WORD_CHARS = 100;

// Hands a finished word to a detached word task on the runtime; returns at once. Words longer
// than MAX_REPLACED_WORD_CHARS are dropped here.
void on_word(const AppHandle& app, FinishedWord word);

// The tap's callback environment: lives on the tap thread and owns the word being typed.
class TapCallback final : public KeySink {
 public:
  explicit TapCallback(AppHandle app);

  void on_key(const KeyEvent& event) override;
  void on_disabled() override;

  const WordBuffer& buffer() const { return buffer_; }

 private:
  AppHandle app_;
  SystemQueries& queries_;
  WordBuffer buffer_;
};

// A running tap. `stop` (also run by the destructor) wakes the tap thread and joins it.
class TapHandle {
 public:
  TapHandle(std::shared_ptr<KeyboardSource> source, std::thread thread);
  TapHandle(TapHandle&&) noexcept = default;
  TapHandle& operator=(TapHandle&&) noexcept;
  ~TapHandle();

  void stop();

 private:
  std::shared_ptr<KeyboardSource> source_;
  std::thread thread_;
};

// Starts the tap thread and waits until its source runs or the thread has ended.
std::optional<TapHandle> start_tap(AppHandle app);

}  // namespace imlovar::live
