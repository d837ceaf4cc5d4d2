// A stand-in for the live pipeline, for checking the Wayland harness before the program runs on
// IBus: our engine as a real desktop would start it, with a sink that retypes the one word
// "shahar" as "şahar" (the way the pipeline would, from a worker thread, cancelled by a key typed
// meanwhile). It says "ready" once its engine is registered; the line "keys" asks how many key
// presses it saw ("keys <n>"); end of input ends it.
#include <atomic>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "platform/ibus/platform.hpp"

namespace {

using imlovar::live::KeyEvent;

class ReplacingSink final : public imlovar::live::KeySink {
 public:
  explicit ReplacingSink(imlovar::live::EventPoster& poster) : poster_(poster) {}

  void on_key(const KeyEvent& event) override {
    const auto count = ++keys_;
    if (event.text.size() != 1 || event.command || event.control) {
      word_.clear();
      return;
    }
    const char32_t c = event.text.front();
    if (c != U' ') {
      if (c < 0x80) word_ += static_cast<char>(c);
      return;
    }
    if (word_ == "shahar") {
      std::thread([this, count] {
        const auto batch = poster_.open();
        if (!batch) return;
        for (int i = 0; i < 7; ++i) {
          batch->add_key(imlovar::live::key::BACKSPACE, true);
          batch->add_key(imlovar::live::key::BACKSPACE, false);
        }
        batch->add_text("şahar ");
        batch->post([this, count] { return keys_.load() == count; });
      }).detach();
    }
    word_.clear();
  }

  std::atomic<unsigned> keys_{0};

 private:
  imlovar::live::EventPoster& poster_;
  std::string word_;  // IBus thread
};

}  // namespace

int main() {
  const auto platform = imlovar::platform::ibus::make_ibus_platform();
  const auto source = platform->make_keyboard_source();
  ReplacingSink sink(platform->poster());
  std::thread tap([&] {
    source->run(sink, [] {
      std::puts("ready");
      std::fflush(stdout);
    });
  });
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line == "keys") std::cout << "keys " << sink.keys_.load() << std::endl;
  }
  source->stop();
  tap.join();
  platform->poster().close();
  return 0;
}
