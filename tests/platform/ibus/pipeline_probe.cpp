// The live pipeline on the IBus backend as a process of its own, with the stand-in page's table:
// what the Wayland end-to-end runs host until the application itself runs under Wayland. It
// registers our engines at once and switches live transform on as soon as one of them is the
// desktop's input source (it says "live" then). The line "requests" asks how many words went to
// the page ("requests <n>"); end of input ends it.
#include <chrono>
#include <cstdio>
#include <future>
#include <iostream>
#include <string>
#include <thread>

#include "pipeline_app.hpp"
#include "platform/ibus/platform.hpp"

int main() {
  using namespace imlovar::platform::ibus;
  testing::Pipeline pipeline(make_ibus_platform());
  auto input_ended = std::async(std::launch::async, [&pipeline] {
    for (std::string line; std::getline(std::cin, line);) {
      if (line == "requests") std::cout << "requests " << pipeline.app->requests() << std::endl;
    }
  });
  // Live transform starts once the user (here, the test) made our engine the input source.
  while (!pipeline.start_live()) {
    if (input_ended.wait_for(std::chrono::milliseconds(50)) == std::future_status::ready) return 0;
  }
  std::puts("live");
  std::fflush(stdout);
  input_ended.wait();
  return 0;
}
