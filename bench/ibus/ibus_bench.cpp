// The IBus backend with the live pipeline on it, driven by a test client through a private
// ibus-daemon as a toolkit would drive it: how long from the key that ends a word to the
// replacement's commit reaching the client, and what each key costs the IBus thread (our
// engine's callback, the tap behind it and the D-Bus work around them).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ibus_client.hpp"
#include "live/key_class.hpp"
#include "pipeline_app.hpp"
#include "platform/ibus/field_text.hpp"
#include "platform/ibus/key_events.hpp"
#include "platform/ibus/names.hpp"
#include "platform/ibus/platform.hpp"
#include "util/utf.hpp"

namespace imlovar::platform::ibus {
namespace {

using Clock = std::chrono::steady_clock;
using testing::Field;
using testing::IbusClient;
using testing::Pipeline;
using testing::pump_until;

constexpr std::size_t WORDS = 600;
constexpr guint SURROUNDING = IBUS_CAP_PREEDIT_TEXT | IBUS_CAP_SURROUNDING_TEXT;
constexpr guint PLAIN = IBUS_CAP_PREEDIT_TEXT;

// Nanoseconds the thread named `name` of this process spent on a CPU (schedstat); -1 unknown.
long long thread_cpu_ns(const std::string& name) {
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string line;
    if (!std::getline(comm, line) || line != name) continue;
    std::ifstream schedstat(task.path() / "schedstat");
    long long ns = -1;
    schedstat >> ns;
    return ns;
  }
  return -1;
}

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[index];
}

// Our engine the input source of a focused field, live transform on.
struct Session {
  explicit Session(guint capabilities) {
    field = client.field(capabilities);
    field->focus();
    client.set_global_engine(std::string(CYRILLIC_ENGINE).c_str());
    live = pump_until([this] { return pipeline.start_live(); });
  }
  IbusClient client;
  Pipeline pipeline{make_ibus_platform()};
  std::unique_ptr<Field> field;
  bool live = false;
};

// Words of the engine's table that change, typed one after the other, each after the last
// replacement has landed; the time from sending the terminator's press to the commit.
void word_end_to_commit(benchmark::State& state) {
  Session session(static_cast<guint>(state.range(0)));
  if (!session.live) {
    state.SkipWithError("live transform did not start (no daemon?)");
    return;
  }
  std::vector<std::u32string> words;
  for (const auto& [typed, converted] : testing::spellings()) {
    if (typed != converted) words.push_back(util::utf::to_utf32(typed));
  }
  std::vector<double> ms;
  for (auto _ : state) {
    for (std::size_t i = 0; i < WORDS; ++i) {
      session.field->set_text(U"");  // a fresh line: the client reports it, as after a click
      session.field->reset();
      session.field->type(words[i % words.size()]);
      const auto commits = session.field->edits().size();
      const auto start = Clock::now();
      session.field->type(U" ");
      if (!pump_until([&] {
            return session.field->edits().size() > commits &&
                   session.field->edits().back().rfind("commit", 0) == 0;
          })) {
        state.SkipWithError("a word was not replaced");
        return;
      }
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
  }
  state.counters["words"] = static_cast<double>(ms.size());
  state.counters["p50_ms"] = percentile(ms, 0.50);
  state.counters["p99_ms"] = percentile(ms, 0.99);
  state.counters["max_ms"] = percentile(ms, 1.0);
}
BENCHMARK(word_end_to_commit)
    ->Arg(SURROUNDING)
    ->Arg(PLAIN)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Keys of words the engine leaves alone (no replacement): the IBus thread's CPU per key, and the
// whole process's.
void cpu_per_key(benchmark::State& state) {
  Session session(static_cast<guint>(state.range(0)));
  if (!session.live) {
    state.SkipWithError("live transform did not start (no daemon?)");
    return;
  }
  const std::u32string text = U"hello the window kitob bola ";
  std::size_t keys = 0;
  const long long thread_before = thread_cpu_ns("imlovar-ibus");
  const std::clock_t process_before = std::clock();
  constexpr std::size_t ROUNDS = 200;
  constexpr std::size_t WORDS_PER_ROUND = 5;
  std::size_t words = 0;
  for (auto _ : state) {
    for (std::size_t round = 0; round < ROUNDS; ++round) {
      session.field->type(text);
      keys += text.size();
      words += WORDS_PER_ROUND;
    }
    // Every word has been to the page and back (and was kept) before the clocks are read.
    pump_until([&] { return session.pipeline.app->requests() == words; }, std::chrono::seconds(30));
  }
  const long long thread_ns = thread_cpu_ns("imlovar-ibus") - thread_before;
  const double process_ns =
      static_cast<double>(std::clock() - process_before) * 1e9 / CLOCKS_PER_SEC;
  state.counters["keys"] = static_cast<double>(keys);
  state.counters["ibus_thread_us_per_key"] = static_cast<double>(thread_ns) / 1e3 / keys;
  // Each key is two calls of the daemon on our engine (press, release), and a third where the
  // client reports its text after each key. The process holds the test client too: its share
  // is counted here.
  state.counters["process_us_per_key"] = process_ns / 1e3 / keys;
}
BENCHMARK(cpu_per_key)->Arg(SURROUNDING)->Arg(PLAIN)->Iterations(1)->Unit(benchmark::kMillisecond);

// What our engine adds per key before the tap gets it, without D-Bus: the keyval translated,
// classified, and kept for the catch-up check.
void engine_key_work(benchmark::State& state) {
  const std::u32string text = U"shahar шаҳар o'zbek, ";
  std::vector<guint> keyvals;
  for (const char32_t c : text) keyvals.push_back(ibus_unicode_to_keyval(c));
  FieldText field;
  std::size_t i = 0;
  for (auto _ : state) {
    const auto key = translate_key(keyvals[i], 0);
    const auto event = key->event();
    field.key(live::classify(event.key_code, event.command, event.control, event.text));
    benchmark::DoNotOptimize(field.typed().size());
    i = i + 1 == keyvals.size() ? 0 : i + 1;
  }
}
BENCHMARK(engine_key_work);

}  // namespace
}  // namespace imlovar::platform::ibus
