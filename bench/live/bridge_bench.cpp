// `transform` until the answer is delivered, with a fake page answering from its own thread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <asio/co_spawn.hpp>
#include <asio/thread_pool.hpp>
#include <asio/use_future.hpp>

#include "fakes.hpp"
#include "live/bridge.hpp"

namespace imlovar::live {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

double percentile_us(std::vector<double>& samples, double fraction) {
  if (samples.empty()) return 0;
  const auto n = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1));
  std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(n), samples.end());
  return samples[n] * 1e6;
}

// Timed inside a word task: seconds from calling `transform` to holding the answer; -1 for none.
double time_transform(asio::thread_pool& pool, std::shared_ptr<fakes::FakeApp> app) {
  auto timed = [app]() -> asio::awaitable<double> {
    const auto start = Clock::now();
    const auto output = co_await app->bridge().transform(app, "shahar");
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    co_return output ? elapsed.count() : -1.0;
  };
  return asio::co_spawn(pool, timed(), asio::use_future).get();
}

void bridge_round_trip(benchmark::State& state) {
  asio::thread_pool pool(2);
  auto app = std::make_shared<fakes::FakeApp>(pool.get_executor(), TRANSFORM_TIMEOUT);
  app->keep_records = false;
  {
    fakes::FakePage page(app->bridge(), [](const std::string& word) { return word + "!"; });
    page.listen(*app);
    std::vector<double> samples;
    samples.reserve(1 << 20);
    for (auto _ : state) {
      const double seconds = time_transform(pool, app);
      if (seconds < 0) {
        state.SkipWithError("no answer");
        break;
      }
      state.SetIterationTime(seconds);
      samples.push_back(seconds);
    }
    state.counters["p50_us"] = percentile_us(samples, 0.50);
    state.counters["p90_us"] = percentile_us(samples, 0.90);
    state.counters["p99_us"] = percentile_us(samples, 0.99);
  }
  pool.join();
}
BENCHMARK(bridge_round_trip)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace imlovar::live

namespace imlovar::live {
namespace {

// The bridge's own cost: the page answers inside the emit, so no thread is woken.
void bridge_inline_answer(benchmark::State& state) {
  asio::thread_pool pool(1);
  auto app = std::make_shared<fakes::FakeApp>(pool.get_executor(), TRANSFORM_TIMEOUT);
  app->keep_records = false;
  app->on_request = [&app](const fakes::Request& request) {
    submit_transform(app->bridge(), request.id, request.word + "!");
    return true;
  };
  for (auto _ : state) {
    const double seconds = time_transform(pool, app);
    if (seconds < 0) {
      state.SkipWithError("no answer");
      break;
    }
    state.SetIterationTime(seconds);
  }
  pool.join();
}
BENCHMARK(bridge_inline_answer)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace imlovar::live

namespace imlovar::live {
namespace {

// What any answer from another thread costs at least on this machine: two threads handing a turn
// back and forth through a mutex and condition variable, one wake-up each way, nothing else.
void two_thread_wake_up_floor(benchmark::State& state) {
  std::mutex mutex;
  std::condition_variable changed;
  bool page_turn = false;
  bool closing = false;
  std::thread page([&] {
    std::unique_lock lock(mutex);
    while (true) {
      changed.wait(lock, [&] { return page_turn || closing; });
      if (closing) return;
      page_turn = false;
      changed.notify_all();
    }
  });
  std::vector<double> samples;
  for (auto _ : state) {
    const auto start = Clock::now();
    {
      std::unique_lock lock(mutex);
      page_turn = true;
      changed.notify_all();
      changed.wait(lock, [&] { return !page_turn; });
    }
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    state.SetIterationTime(elapsed.count());
    samples.push_back(elapsed.count());
  }
  {
    const std::lock_guard lock(mutex);
    closing = true;
  }
  changed.notify_all();
  page.join();
  state.counters["p50_us"] = percentile_us(samples, 0.50);
  state.counters["p99_us"] = percentile_us(samples, 0.99);
}
BENCHMARK(two_thread_wake_up_floor)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace imlovar::live
