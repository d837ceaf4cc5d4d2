// The round trip of one word to the page and back: an event out, a command answer in.
#pragma once

#include <asio/awaitable.hpp>
#include <asio/experimental/concurrent_channel.hpp>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "live/app.hpp"
#include "page_contract.hpp"

namespace imlovar::live {

inline constexpr std::string_view TRANSFORM_REQUEST_EVENT = page_contract::event::TRANSFORM_REQUEST;
inline constexpr std::chrono::milliseconds TRANSFORM_TIMEOUT{500};

// What the page's word guard is told about where a word stands (see FinishedWord).
struct WordContext {
  char32_t after = 0;
  bool fresh = false;
};

class TransformBridge {
 public:
  explicit TransformBridge(std::chrono::steady_clock::duration timeout = TRANSFORM_TIMEOUT);
  ~TransformBridge();
  TransformBridge(const TransformBridge&) = delete;
  TransformBridge& operator=(const TransformBridge&) = delete;

  // Sends `word` to the page and waits (suspended, not blocking a thread) for its answer. No
  // output when the event could not be emitted or no answer came in time. Runs on the runtime.
  asio::awaitable<std::optional<std::string>> transform(AppHandle app, std::string word,
                                                        WordContext context = {});

  // Requests still waiting for their answer.
  std::size_t pending_count() const;

 private:
  friend void submit_transform(TransformBridge& bridge, std::uint64_t id, std::string output);
  using Clock = std::chrono::steady_clock;
  using Channel = asio::experimental::concurrent_channel<void(asio::error_code, std::string)>;
  struct Deadline {
    Clock::time_point at;
    std::uint64_t id;
  };

  void insert(std::uint64_t id, std::shared_ptr<Channel> channel);
  void remove(std::uint64_t id);
  std::shared_ptr<Channel> take(std::uint64_t id);
  void expire_overdue();
  // Forgets the oldest deadlines of requests that are no longer pending. Under the lock.
  void drop_answered();

  const Clock::duration timeout_;
  std::atomic<std::uint64_t> next_id_{0};
  mutable std::mutex mutex_;
  std::unordered_map<std::uint64_t, std::shared_ptr<Channel>> pending_;
  // One timer for every request: all share the same limit, so deadlines come in order and the
  // oldest is always due first. The timer thread is only woken when it sleeps with nothing to
  // wait for, so a steady stream of words neither arms nor cancels a timer per word.
  std::deque<Deadline> deadlines_;
  std::condition_variable deadlines_changed_;
  Clock::time_point wakes_at_ = Clock::time_point::max();
  bool closing_ = false;
  std::thread timer_;
};

// The page's answer for request `id`; unknown, late and repeated ids are dropped quietly.
void submit_transform(TransformBridge& bridge, std::uint64_t id, std::string output);

}  // namespace imlovar::live
