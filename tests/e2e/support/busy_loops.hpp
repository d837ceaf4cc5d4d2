// Processes that each keep a core busy for as long as their owner lives: the load of a busy
// machine, started and ended by the test itself. They die with the test process too, however it
// ends (the kernel kills them when their parent goes).
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/process.hpp"

namespace imlovar::e2e {

class BusyLoops {
 public:
  explicit BusyLoops(int count) {
    for (int i = 0; i < count; ++i) {
      loops_.push_back(std::make_unique<Child>(
          std::vector<std::string>{"setpriv", "--pdeathsig", "KILL", "sh", "-c", "while :; do :; done"}));
    }
  }

  bool running() const {
    return std::all_of(loops_.begin(), loops_.end(), [](const auto& loop) { return loop->running(); });
  }

 private:
  std::vector<std::unique_ptr<Child>> loops_;  // each one ended when it goes
};

}  // namespace imlovar::e2e
