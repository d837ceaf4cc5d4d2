// A key sink that keeps what the IBus keyboard source delivered, and that source running on a
// thread of its own for the length of a test.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "live/platform.hpp"

namespace imlovar::platform::ibus::testing {

struct RecordedKey {
  std::int64_t key_code = 0;
  bool command = false;
  bool control = false;
  std::string text;  // UTF-8

  bool operator==(const RecordedKey&) const = default;
};
void PrintTo(const RecordedKey& key, std::ostream* os);

class RecordingSink final : public live::KeySink {
 public:
  void on_key(const live::KeyEvent& event) override;

  std::size_t count() const;
  std::vector<RecordedKey> keys() const;
  // `hook` runs on the delivering thread after each key from now on is recorded.
  void set_after_each(std::function<void(const RecordedKey&)> hook);

 private:
  mutable std::mutex mutex_;
  std::vector<RecordedKey> keys_;
  std::shared_ptr<std::function<void(const RecordedKey&)>> after_each_;  // guarded by mutex_
};

class RunningSource {
 public:
  explicit RunningSource(live::KeyboardSource& source);
  ~RunningSource();

  bool ready() const { return ready_; }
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

}  // namespace imlovar::platform::ibus::testing
