// Records every key event the X server processes, with the client whose XTEST request caused
// it and the time it was seen here: the end-to-end runs measure the host's replacements with it.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace imlovar::e2e {

struct RecordedEvent {
  std::chrono::steady_clock::time_point at;
  std::uint32_t client = 0;  // 0 for a real key
  bool press = false;
  std::uint8_t keycode = 0;
};

class KeyRecorder {
 public:
  KeyRecorder();
  KeyRecorder(const KeyRecorder&) = delete;
  KeyRecorder& operator=(const KeyRecorder&) = delete;
  ~KeyRecorder();

  bool ready() const { return ready_.load(); }
  std::vector<RecordedEvent> events();
  void clear();

 private:
  void run();

  std::mutex mutex_;
  std::vector<RecordedEvent> events_;
  std::atomic<bool> ready_{false};
  std::atomic<bool> ended_{false};
  int wake_ = -1;
  std::thread thread_;
};

}  // namespace imlovar::e2e
