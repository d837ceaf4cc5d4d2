#include "shell/macos/single_instance.hpp"

#include <algorithm>
#include <tuple>

namespace imlovar::shell::macos {
namespace {

// Earlier first; an unknown launch time counts as later than any known one.
auto launch_order(const RunningInstance& instance) {
  return std::tuple(!instance.launched_at.has_value(), instance.launched_at.value_or(0),
                    instance.pid);
}

}  // namespace

std::optional<int> instance_to_defer_to(int own_pid, const std::vector<RunningInstance>& running) {
  const auto own = std::find_if(running.begin(), running.end(),
                                [own_pid](const RunningInstance& i) { return i.pid == own_pid; });
  std::optional<RunningInstance> first;
  for (const RunningInstance& instance : running) {
    if (instance.pid == own_pid) continue;
    if (!first || launch_order(instance) < launch_order(*first)) first = instance;
  }
  if (!first) return std::nullopt;
  if (own == running.end() || launch_order(*first) < launch_order(*own)) return first->pid;
  return std::nullopt;
}

}  // namespace imlovar::shell::macos
