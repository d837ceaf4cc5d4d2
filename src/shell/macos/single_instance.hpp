// One instance per user session. Launching the bundle from the Finder or the Dock never starts a
// second process (Launch Services re-opens the running one); starting the executable directly or
// with `open -n` does, and that process gives way to the instance that was there first.
#pragma once

#include <optional>
#include <vector>

namespace imlovar::shell::macos {

// A running process of the application's bundle identifier (NSRunningApplication).
struct RunningInstance {
  int pid = 0;
  std::optional<double> launched_at;  // seconds since 1970; unknown for some processes
};

// The instance this process (`own_pid`, found among `running` when it runs from the bundle) must
// give way to, or nothing when it is the one to run. The instance launched first stays; of two
// launched at the same moment (or at unknown moments), the lower process id. A process missing
// from the list (an executable started outside its bundle) gives way to any instance.
std::optional<int> instance_to_defer_to(int own_pid, const std::vector<RunningInstance>& running);

}  // namespace imlovar::shell::macos
