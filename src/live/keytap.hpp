// The keyboard tap: a thread that watches key presses and feeds finished words to the page.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "live/app.hpp"
#include "live/key_class.hpp"
#include "live/platform.hpp"
#include "live/word_buffer.hpp"
#include "live/word_task.hpp"

namespace imlovar::live {

// The tap's callback environment: owns the word being typed; used by the source's thread only.
class TapCallback final : public KeySink {
 public:
  explicit TapCallback(AppHandle app);

  void on_key(const KeyEvent& event) override;
  void on_key_uncertain(std::size_t keys_ago) override;

  const WordBuffer& buffer() const { return buffer_; }

 private:
  // An undo asked for by a Backspace, until the next key shows whether it was typed.
  struct PendingUndo {
    std::string word;
    std::shared_ptr<std::atomic<bool>> typed;
  };

  // A Backspace that is the first key after a replacement, in the field where it was typed,
  // reverts it. True when an undo was started.
  bool start_undo(std::uint64_t generation);
  // The key after an undo: the word typed back is being typed again, or, ended right away,
  // kept as written. True when the key has been dealt with.
  bool settle_undo(const KeyClass& key);

  void handle(const KeyEvent& event);

  AppHandle app_;
  Platform& platform_;
  WordBuffer buffer_;
  std::optional<PendingUndo> undo_;
  // Keys are numbered as the source reports them, so that a key it later calls uncertain can be
  // placed: in the word being typed (which is then left as typed) or in the word that ended
  // last (whose replacement, if still on its way, is called off).
  std::uint64_t keys_seen_ = 0;
  std::uint64_t word_first_key_ = 0;
  std::uint64_t ended_word_first_key_ = 0;
  bool word_uncertain_ = false;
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
