// A key sink that keeps what the keyboard source reported, and a source running on its own
// thread for the length of a test.
#pragma once

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "live/platform.hpp"

namespace imlovar::platform::x11::testing {

struct RecordedKey {
  std::int64_t key_code = 0;
  bool command = false;
  bool control = false;
  std::string text;  // UTF-8
  bool uncertain = false;  // the source said later that it may read differently now
};

std::string utf8_of(std::u32string_view text);

class RecordingSink final : public live::KeySink {
 public:
  void on_key(const live::KeyEvent& event) override;
  void on_key_uncertain(std::size_t keys_ago) override;

  // Waits until at least `count` keys arrived (or 10 s passed) and returns them all.
  std::vector<RecordedKey> wait_for(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // The keys that arrived so far, once no new one came for `quiet`.
  std::vector<RecordedKey> settle(std::chrono::milliseconds quiet = std::chrono::milliseconds(300));
  void clear();

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<RecordedKey> keys_;
};

class RunningSource {
 public:
  explicit RunningSource(live::KeyboardSource& source);
  ~RunningSource();

  // False when `run` ended without calling `ready`.
  bool ready() { return ready_; }
  live::KeyboardSource::RunResult stop_and_join();
  RecordingSink sink;

 private:
  live::KeyboardSource& source_;
  std::promise<bool> started_;
  std::future<live::KeyboardSource::RunResult> finished_;
  bool ready_ = false;
  bool joined_ = false;
  live::KeyboardSource::RunResult result_{};
};

}  // namespace imlovar::platform::x11::testing
