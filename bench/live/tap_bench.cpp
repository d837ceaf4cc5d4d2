// The tap callback for one key, with fake platform queries.
#include <benchmark/benchmark.h>

#include <asio/thread_pool.hpp>

#include "allocation_counter.hpp"
#include "fakes.hpp"
#include "live/keytap.hpp"

namespace imlovar::live {
namespace {

using namespace std::chrono_literals;

// Letters only, with an Escape every `word_length` keys so the word stops growing once its
// storage is large enough.
void tap_callback_letter(benchmark::State& state) {
  asio::thread_pool pool(1);
  auto app = std::make_shared<fakes::FakeApp>(pool.get_executor(), 10ms);
  TapCallback callback(app);
  const KeyEvent letter{0, false, false, U"ш"};
  const KeyEvent escape{key::ESCAPE, false, false, U"\x1b"};
  const auto word_length = state.range(0);

  // Warm up: the word's storage reaches its final size.
  for (std::int64_t i = 0; i < word_length; ++i) callback.on_key(letter);
  callback.on_key(escape);

  const auto allocations_before = bench::ALLOCATIONS.load();
  std::int64_t keys = 0;
  for (auto _ : state) {
    callback.on_key(++keys % word_length == 0 ? escape : letter);
    benchmark::DoNotOptimize(callback.buffer());
  }
  state.counters["allocations_per_key"] = benchmark::Counter(
      static_cast<double>(bench::ALLOCATIONS.load() - allocations_before) / static_cast<double>(keys));
  state.SetItemsProcessed(keys);
  pool.join();
}
BENCHMARK(tap_callback_letter)->Arg(8)->Arg(32);

// Allocations of a word that keeps growing: only when its storage grows.
void tap_callback_growing_word(benchmark::State& state) {
  asio::thread_pool pool(1);
  auto app = std::make_shared<fakes::FakeApp>(pool.get_executor(), 10ms);
  const KeyEvent letter{0, false, false, U"a"};
  const KeyEvent escape{key::ESCAPE, false, false, U"\x1b"};
  std::size_t allocations = 0;
  for (auto _ : state) {
    TapCallback callback(app);
    const auto before = bench::ALLOCATIONS.load();
    for (int i = 0; i < 1000; ++i) callback.on_key(letter);
    allocations += bench::ALLOCATIONS.load() - before;
    callback.on_key(escape);
  }
  state.counters["allocations_per_1000_letters"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  pool.join();
}
BENCHMARK(tap_callback_growing_word);

}  // namespace
}  // namespace imlovar::live
