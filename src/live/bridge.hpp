// The round trip of one word to the page and back: an event out, a command answer in.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <asio/awaitable.hpp>
#include <asio/experimental/concurrent_channel.hpp>

#include "live/app.hpp"

namespace imlovar::live {

inline constexpr std::string_view TRANSFORM_REQUEST_EVENT = "imlovar://transform-request";
inline constexpr std::chrono::milliseconds TRANSFORM_TIMEOUT{500};

class TransformBridge {
 public:
  explicit TransformBridge(std::chrono::steady_clock::duration timeout = TRANSFORM_TIMEOUT);
  TransformBridge(const TransformBridge&) = delete;
  TransformBridge& operator=(const TransformBridge&) = delete;

  // Sends `word` to the page and waits (on a timer, not a thread) for its answer. No output when
  // the event could not be emitted or no answer came in time. Runs on the runtime's threads.
  asio::awaitable<std::optional<std::string>> transform(AppHandle app, std::string word);

  // Requests still waiting for their answer.
  std::size_t pending_count() const;

 private:
  friend void submit_transform(TransformBridge& bridge, std::uint64_t id, std::string output);
  using Channel = asio::experimental::concurrent_channel<void(asio::error_code, std::string)>;

  void insert(std::uint64_t id, std::shared_ptr<Channel> channel);
  void remove(std::uint64_t id);
  std::shared_ptr<Channel> take(std::uint64_t id);

  const std::chrono::steady_clock::duration timeout_;
  std::atomic<std::uint64_t> next_id_{0};
  mutable std::mutex mutex_;
  std::unordered_map<std::uint64_t, std::shared_ptr<Channel>> pending_;
};

// The page's answer for request `id`; unknown, late and repeated ids are dropped quietly.
void submit_transform(TransformBridge& bridge, std::uint64_t id, std::string output);

}  // namespace imlovar::live
