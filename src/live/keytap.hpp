// The keyboard tap: a thread that watches key presses and feeds finished words to the page.
#pragma once

#include <memory>
#include <optional>
#include <thread>

#include "live/app.hpp"
#include "live/platform.hpp"
#include "live/word_buffer.hpp"
#include "live/word_task.hpp"

namespace imlovar::live {

// The tap's callback environment: owns the word being typed; used by the source's thread only.
class TapCallback final : public KeySink {
 public:
  explicit TapCallback(AppHandle app);

  void on_key(const KeyEvent& event) override;

  const WordBuffer& buffer() const { return buffer_; }

 private:
  AppHandle app_;
  Platform& platform_;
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
