// The real imlovar of this build, started with live transform on or off in its settings file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/process.hpp"

namespace imlovar::e2e {

// Writes the settings file under $XDG_CONFIG_HOME as the user's last choice.
bool write_settings(bool enabled);
std::string read_settings();

class Imlovar {
 public:
  // `extra_env` holds NAME=value entries for the application's environment.
  explicit Imlovar(bool enabled, const std::vector<std::string>& extra_env = {});
  bool running() const { return child_ && child_->running(); }
  pid_t pid() const { return child_ ? child_->pid() : -1; }
  void stop() { child_.reset(); }
  // Sends `signal` and waits for the program to end; its exit status, -1 when it had to be killed.
  int end_with(int signal) { return child_ ? child_->terminate(std::chrono::seconds(10), signal) : -1; }
  // What the program wrote to its standard output (it has ended).
  std::string output() { return child_ ? child_->read_line(std::chrono::milliseconds(100)).value_or("") : ""; }

 private:
  std::unique_ptr<Child> child_;
};

// The ids of the process's threads called `name`.
std::vector<int> threads_named(pid_t pid, const std::string& name);
// Nanoseconds a thread spent on a CPU (from schedstat); -1 when unknown.
long long thread_cpu_ns(pid_t pid, int tid);
// Proportional set size in kB of `pid` and all of its descendants.
long long pss_kb_with_children(pid_t pid);

}  // namespace imlovar::e2e
