// Costs on the tap thread per key (key translation, frontmost window while the focus stays) and
// of one replacement burst on the poster's connection.
#include <X11/extensions/XTest.h>
#include <benchmark/benchmark.h>
#include <pthread.h>
#include <time.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>

#include "platform/x11/event_poster.hpp"
#include "platform/x11/focused_window.hpp"
#include "platform/x11/key_translator.hpp"
#include "platform/x11/keyboard_source.hpp"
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
      batch->add_key(51, true);
      batch->add_key(51, false);
    }
    batch->add_text("şahar ");
    batch->post([] { return true; });
  }
}
BENCHMARK(replacement_burst)->Unit(benchmark::kMicrosecond);

// How long one replacement holds the server grab (other clients wait meanwhile), by the length of
// the word: its letters and the space erased, then as many letters typed, into a focused window
// that takes the keys. The burst ends with a round trip after the ungrab, so the time is the
// server's whole work on it.
void grab_hold_by_word_length(benchmark::State& state) {
  XtestPoster poster;
  if (!poster.client_base()) {
    state.SkipWithError("no display with XTEST");
    return;
  }
  Display* d = SESSION.get();
  const Window window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 100, 100, 0, 0, 0);
  XSelectInput(d, window, KeyPressMask | KeyReleaseMask);
  XMapWindow(d, window);
  XSync(d, False);
  XSetInputFocus(d, window, RevertToParent, CurrentTime);
  XSync(d, False);
  const auto letters = static_cast<std::size_t>(state.range(0));
  std::string text;
  for (std::size_t i = 0; i < letters; ++i)
    text += i % 5 == 0 ? std::string("ş") : std::string(1, "ahar"[i % 4]);
  text += ' ';
  for (auto _ : state) {
    {
      auto batch = poster.open();
      for (std::size_t i = 0; i <= letters; ++i) {
        batch->add_key(51, true);
        batch->add_key(51, false);
      }
      batch->add_text(text);
      batch->post([] { return true; });
    }
    state.PauseTiming();
    while (XPending(d) > 0) {
      XEvent event;
      XNextEvent(d, &event);
    }
    state.ResumeTiming();
  }
  XDestroyWindow(d, window);
}
BENCHMARK(grab_hold_by_word_length)
    ->Arg(10)
    ->Arg(100)
    ->Arg(500)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

class CountingSink final : public live::KeySink {
 public:
  void on_key(const live::KeyEvent& event) override {
    if (!event.text.empty()) keys.fetch_add(1);
  }
  std::atomic<long> keys{0};
};

double thread_cpu_us(pthread_t thread) {
  clockid_t clock;
  timespec now{};
  if (pthread_getcpuclockid(thread, &clock) != 0 || clock_gettime(clock, &now) != 0) return 0;
  return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

// CPU time of the tap thread per key press typed by another client (press and release each).
void tap_thread_cpu_per_key(benchmark::State& state) {
  RecordKeyboardSource source(0);
  CountingSink sink;
  std::promise<void> started;
  std::atomic<pthread_t> tap{};
  std::thread thread([&] {
    tap = pthread_self();
    source.run(sink, [&] { started.set_value(); });
  });
  started.get_future().wait();
  const DisplayPtr typist = open_display();
  const KeyCode a = XKeysymToKeycode(typist.get(), XStringToKeysym("a"));
  // The keys go to a focused window that takes them, as typing into an application does; the
  // server hands recorded data on when it writes to its clients.
  Display* d = typist.get();
  const Window window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 100, 100, 0, 0, 0);
  XSelectInput(d, window, KeyPressMask | KeyReleaseMask);
  XMapWindow(d, window);
  XSync(d, False);
  XSetInputFocus(d, window, RevertToParent, CurrentTime);
  XSync(d, False);
  double cpu = 0;
  long typed = 0;
  for (auto _ : state) {
    const double before = thread_cpu_us(tap);
    const long seen = sink.keys.load();
    for (int i = 0; i < 100; ++i) {
      XTestFakeKeyEvent(typist.get(), a, True, CurrentTime);
      XTestFakeKeyEvent(typist.get(), a, False, CurrentTime);
      XFlush(typist.get());
      std::this_thread::sleep_for(
          std::chrono::microseconds(500));  // keys come one by one, as typed
      while (XPending(d) > 0) {
        XEvent event;
        XNextEvent(d, &event);
      }
    }
    while (sink.keys.load() < seen + 100) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    cpu += thread_cpu_us(tap) - before;
    typed += 100;
  }
  source.stop();
  thread.join();
  state.counters["tap_cpu_us_per_key"] = typed ? cpu / double(typed) : 0;
}
BENCHMARK(tap_thread_cpu_per_key)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace imlovar::platform::x11
