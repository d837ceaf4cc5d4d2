#include "shell/stage_trace.hpp"

#ifdef IMLOVAR_STAGE_TRACE
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#endif

namespace imlovar::shell {

#ifdef IMLOVAR_STAGE_TRACE
namespace {

struct TraceFile {
  TraceFile() {
    const char* path = std::getenv("IMLOVAR_STAGE_TRACE");
    if (path != nullptr) fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  }
  ~TraceFile() {
    if (fd >= 0) close(fd);
  }
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;
  int fd = -1;
};

}  // namespace

void trace_stage(char stage) {
  static const TraceFile file;
  const int fd = file.fd;
  if (fd < 0) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  char line[48];
  const int size =
      std::snprintf(line, sizeof line, "%c %lld\n", stage,
                    static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec);
  [[maybe_unused]] const auto written = write(fd, line, static_cast<std::size_t>(size));
}
#else
void trace_stage(char) {}
#endif

}  // namespace imlovar::shell
