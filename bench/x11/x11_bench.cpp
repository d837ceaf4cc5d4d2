// Costs on the tap thread per key (key translation, frontmost window while the focus stays) and
// of one replacement burst on the poster's connection.
#include <benchmark/benchmark.h>

#include "platform/x11/event_poster.hpp"
#include "platform/x11/focused_window.hpp"
#include "platform/x11/key_translator.hpp"
#include "platform/x11/x11_handles.hpp"

namespace imlovar::platform::x11 {
namespace {

// Keeps the X server from resetting (and dropping its keymap) between benchmarks.
const DisplayPtr SESSION = open_display();

void translate_key(benchmark::State& state) {
  KeyTranslator translator;
  if (!translator.load_names("us,uz")) {
    state.SkipWithError("no keymap");
    return;
  }
  std::uint8_t keycode = 24;
  for (auto _ : state) {
    benchmark::DoNotOptimize(translator.translate(keycode, 1 << 13).text.size());
    keycode = keycode == 58 ? 24 : keycode + 1;
  }
}
BENCHMARK(translate_key);

void frontmost_window_class(benchmark::State& state) {
  FocusedWindow window;
  for (auto _ : state) benchmark::DoNotOptimize(window.app_class());
}
BENCHMARK(frontmost_window_class);

// Erasing a six-letter word and its space, then typing «şahar » (one character off the keymap).
void replacement_burst(benchmark::State& state) {
  XtestPoster poster;
  if (!poster.client_base()) {
    state.SkipWithError("no display with XTEST");
    return;
  }
  for (auto _ : state) {
    auto batch = poster.open();
    for (int i = 0; i < 7; ++i) {
      batch->key(51, true);
      batch->key(51, false);
    }
    batch->text(u"şahar ");
  }
}
BENCHMARK(replacement_burst)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace imlovar::platform::x11
