// Child processes for the end-to-end runs: started with pipes on standard input and output,
// asked line by line, and ended (SIGTERM, then SIGKILL) when their owner goes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace imlovar::e2e {

class Child {
 public:
  // `extra_env` holds NAME=value entries added to (or replacing in) this process's environment.
  explicit Child(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env = {});
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child();

  bool running() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  bool write_line(const std::string& line);
  // The next line of standard output, without its newline; absent on EOF or time-out.
  std::optional<std::string> read_line(std::chrono::milliseconds timeout = std::chrono::seconds(20));
  // Sends `signal` (SIGTERM unless told; 0 sends none) and waits (SIGKILL after `grace`);
  // returns the exit status, -1 when killed.
  int terminate(std::chrono::milliseconds grace = std::chrono::seconds(5), int signal = 15);

 private:
  pid_t pid_ = -1;
  int to_child_ = -1;
  int from_child_ = -1;
  std::string pending_;
};

// Runs a command to its end; its exit status (or -1).
int run(const std::vector<std::string>& argv);
// Runs a command and returns its standard output.
std::string output_of(const std::vector<std::string>& argv);

// Decodes the editor's hex answers.
std::string from_hex(const std::string& hex);

}  // namespace imlovar::e2e
