// Threads, open descriptors and memory of a process and all of its descendants, read from /proc.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace imlovar::e2e {

struct ProcessUsage {
  pid_t pid = 0;
  std::string name;  // from /proc/PID/comm
  long threads = 0;
  long descriptors = 0;
  long long pss_kb = 0;
  long long uss_kb = 0;  // private clean + private dirty
};

// `root` first, then its descendants in the order found; processes that end while being read
// are left out.
std::vector<ProcessUsage> process_tree_usage(pid_t root);

// A table of the two readings, matched by pid: a process only in one of them shows as started or
// ended.
std::string usage_table(const std::vector<ProcessUsage>& before,
                        const std::vector<ProcessUsage>& after);

}  // namespace imlovar::e2e
