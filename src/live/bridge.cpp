#include "live/bridge.hpp"

#include <utility>
#include <variant>

#include <asio/experimental/as_tuple.hpp>
#include <asio/experimental/awaitable_operators.hpp>
#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <nlohmann/json.hpp>

namespace imlovar::live {

namespace {

using Clock = std::chrono::steady_clock;

// Far-off limits never overflow: they just never pass.
Clock::time_point deadline_after(Clock::duration timeout) {
  const auto now = Clock::now();
  if (timeout > Clock::time_point::max() - now) return Clock::time_point::max();
  return now + timeout;
}

std::string request_payload(std::uint64_t id, const std::string& word) {
  nlohmann::ordered_json payload;
  payload["id"] = id;
  payload["word"] = word;
  return payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

TransformBridge::TransformBridge(Clock::duration timeout) : timeout_(timeout) {}

std::size_t TransformBridge::pending_count() const {
  const std::lock_guard lock(mutex_);
  return pending_.size();
}

void TransformBridge::insert(std::uint64_t id, std::shared_ptr<Channel> channel) {
  std::shared_ptr<Channel> replaced;
  {
    const std::lock_guard lock(mutex_);
    auto [it, inserted] = pending_.try_emplace(id, channel);
    if (!inserted) replaced = std::exchange(it->second, std::move(channel));
  }
  // Whoever waited on the replaced entry sees a closed channel.
  if (replaced) replaced->close();
}

void TransformBridge::remove(std::uint64_t id) {
  const std::lock_guard lock(mutex_);
  pending_.erase(id);
}

std::shared_ptr<TransformBridge::Channel> TransformBridge::take(std::uint64_t id) {
  const std::lock_guard lock(mutex_);
  const auto it = pending_.find(id);
  if (it == pending_.end()) return nullptr;
  auto channel = std::move(it->second);
  pending_.erase(it);
  return channel;
}

asio::awaitable<std::optional<std::string>> TransformBridge::transform(AppHandle app,
                                                                        std::string word) {
  using namespace asio::experimental::awaitable_operators;
  const auto executor = co_await asio::this_coro::executor;

  const std::uint64_t id = next_id_.fetch_add(1);
  // Room for one value, so the answer never waits for the receiver.
  auto channel = std::make_shared<Channel>(executor, 1);
  insert(id, channel);

  if (!app->emit(TRANSFORM_REQUEST_EVENT, request_payload(id, word))) {
    remove(id);
    co_return std::nullopt;
  }

  asio::steady_timer timer(executor, deadline_after(timeout_));
  auto outcome = co_await (channel->async_receive(asio::experimental::as_tuple(asio::use_awaitable)) ||
                           timer.async_wait(asio::experimental::as_tuple(asio::use_awaitable)));

  if (auto* received = std::get_if<0>(&outcome)) {
    auto& [error, output] = *received;
    if (!error) co_return std::move(output);
  }
  // Timed out or closed: a late answer finds no entry and is dropped.
  channel.reset();
  remove(id);
  co_return std::nullopt;
}

void submit_transform(TransformBridge& bridge, std::uint64_t id, std::string output) {
  // Sent outside the lock; the channel has room, so this never blocks.
  if (const auto channel = bridge.take(id)) channel->try_send(asio::error_code{}, std::move(output));
}

}  // namespace imlovar::live
