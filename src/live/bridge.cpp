#include "live/bridge.hpp"

#include "util/utf.hpp"

#include <asio/experimental/as_tuple.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "util/thread_name.hpp"

namespace imlovar::live {

namespace {

using Clock = std::chrono::steady_clock;

// Far-off limits never overflow: they just never pass.
Clock::time_point deadline_after(Clock::time_point now, Clock::duration timeout) {
  if (timeout > Clock::time_point::max() - now) return Clock::time_point::max();
  return now + timeout;
}

std::string request_payload(std::uint64_t id, const std::string& word, WordContext context) {
  namespace member = page_contract::event::transform_request;
  nlohmann::ordered_json payload;
  payload[std::string(member::ID)] = id;
  payload[std::string(member::WORD)] = word;
  std::string after;
  if (context.after != 0) util::utf::append_utf8(after, context.after);
  payload[std::string(member::AFTER)] = after;
  payload[std::string(member::FRESH)] = context.fresh;
  return payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

TransformBridge::TransformBridge(Clock::duration timeout)
    : timeout_(timeout), timer_([this] {
        util::set_thread_name("imlovar-timeout");
        expire_overdue();
      }) {}

TransformBridge::~TransformBridge() {
  {
    const std::lock_guard lock(mutex_);
    closing_ = true;
  }
  deadlines_changed_.notify_all();
  timer_.join();
  // Whoever still waits learns that no answer will come.
  for (auto& [id, channel] : pending_) channel->close();
}

std::size_t TransformBridge::pending_count() const {
  const std::lock_guard lock(mutex_);
  return pending_.size();
}

void TransformBridge::insert(std::uint64_t id, std::shared_ptr<Channel> channel) {
  std::shared_ptr<Channel> replaced;
  bool wake_timer = false;
  {
    const std::lock_guard lock(mutex_);
    auto [it, inserted] = pending_.try_emplace(id, channel);
    if (!inserted) replaced = std::exchange(it->second, std::move(channel));
    const auto deadline = deadline_after(Clock::now(), timeout_);
    deadlines_.push_back({deadline, id});
    // Deadlines only grow, so the timer needs waking only when it sleeps with nothing to wait for.
    wake_timer = deadline < wakes_at_;
  }
  if (wake_timer) deadlines_changed_.notify_one();
  // Whoever waited on the replaced entry sees a closed channel.
  if (replaced) replaced->close();
}

void TransformBridge::remove(std::uint64_t id) {
  const std::lock_guard lock(mutex_);
  pending_.erase(id);
  drop_answered();
}

std::shared_ptr<TransformBridge::Channel> TransformBridge::take(std::uint64_t id) {
  const std::lock_guard lock(mutex_);
  const auto it = pending_.find(id);
  if (it == pending_.end()) return nullptr;
  auto channel = std::move(it->second);
  pending_.erase(it);
  drop_answered();
  return channel;
}

void TransformBridge::drop_answered() {
  while (!deadlines_.empty() && !pending_.contains(deadlines_.front().id)) deadlines_.pop_front();
}

// The timer thread: sleeps until the oldest deadline, then closes the channels of requests that
// are still unanswered, so their waiters end with no output and a late answer finds no entry.
void TransformBridge::expire_overdue() {
  std::vector<std::shared_ptr<Channel>> overdue;
  std::unique_lock lock(mutex_);
  while (!closing_) {
    drop_answered();
    if (deadlines_.empty()) {
      wakes_at_ = Clock::time_point::max();
      deadlines_changed_.wait(lock);
      continue;
    }
    const auto now = Clock::now();
    if (deadlines_.front().at > now) {
      wakes_at_ = deadlines_.front().at;
      deadlines_changed_.wait_until(lock, wakes_at_);
      continue;
    }
    while (!deadlines_.empty() && deadlines_.front().at <= now) {
      if (const auto it = pending_.find(deadlines_.front().id); it != pending_.end()) {
        overdue.push_back(std::move(it->second));
        pending_.erase(it);
      }
      deadlines_.pop_front();
    }
    lock.unlock();
    for (const auto& channel : overdue) channel->close();
    overdue.clear();
    lock.lock();
  }
}

asio::awaitable<std::optional<std::string>> TransformBridge::transform(AppHandle app,
                                                                       std::string word,
                                                                       WordContext context) {
  const auto executor = co_await asio::this_coro::executor;

  const std::uint64_t id = next_id_.fetch_add(1);
  // Room for one value, so the answer never waits for the receiver.
  auto channel = std::make_shared<Channel>(executor, 1);
  insert(id, channel);

  if (!app->emit(TRANSFORM_REQUEST_EVENT, request_payload(id, word, context))) {
    remove(id);
    co_return std::nullopt;
  }

  // Ends with the answer, or closed by the timer once the limit has passed.
  auto [error, output] =
      co_await channel->async_receive(asio::experimental::as_tuple(asio::use_awaitable));
  if (!error) co_return std::move(output);
  co_return std::nullopt;
}

void submit_transform(TransformBridge& bridge, std::uint64_t id, std::string output) {
  // Sent outside the lock; the channel has room, so this never blocks.
  if (const auto channel = bridge.take(id))
    channel->try_send(asio::error_code{}, std::move(output));
}

}  // namespace imlovar::live
