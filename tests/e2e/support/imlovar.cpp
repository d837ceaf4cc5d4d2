#include "support/imlovar.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace imlovar::e2e {
namespace {

std::filesystem::path settings_path() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  return std::filesystem::path(config ? config : "/nonexistent") / "uz.imlovar.desktop" / "live-transform.json";
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<pid_t> children_of(pid_t parent) {
  std::vector<pid_t> out;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string stat = read_file(entry.path() / "stat");
    const auto close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(stat.substr(close + 2));
    std::string state;
    pid_t ppid = 0;
    fields >> state >> ppid;
    if (ppid == parent) out.push_back(std::stoi(name));
  }
  return out;
}

}  // namespace

bool write_settings(bool enabled) {
  std::error_code error;
  std::filesystem::create_directories(settings_path().parent_path(), error);
  std::ofstream out(settings_path(), std::ios::trunc);
  out << (enabled ? "{\"enabled\":true}" : "{\"enabled\":false}");
  return static_cast<bool>(out);
}

std::string read_settings() { return read_file(settings_path()); }

Imlovar::Imlovar(bool enabled, const std::vector<std::string>& extra_env) {
  write_settings(enabled);
  // IMLOVAR_E2E_BINARY runs the same checks against another build, for before/after figures.
  const char* binary = std::getenv("IMLOVAR_E2E_BINARY");
  child_ = std::make_unique<Child>(std::vector<std::string>{binary != nullptr ? binary : IMLOVAR_BINARY}, extra_env);
}

std::vector<int> threads_named(pid_t pid, const std::string& name) {
  std::vector<int> out;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::string comm = read_file(entry.path() / "comm");
    if (!comm.empty() && comm.back() == '\n') comm.pop_back();
    if (comm == name) out.push_back(std::stoi(entry.path().filename()));
  }
  return out;
}

long long thread_cpu_ns(pid_t pid, int tid) {
  std::istringstream in(read_file("/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid) + "/schedstat"));
  long long ns = -1;
  in >> ns;
  return ns;
}

long long pss_kb_with_children(pid_t pid) {
  long long total = 0;
  std::istringstream in(read_file("/proc/" + std::to_string(pid) + "/smaps_rollup"));
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("Pss:", 0) == 0) total += std::stoll(line.substr(4));
  }
  for (const pid_t child : children_of(pid)) total += pss_kb_with_children(child);
  return total;
}

}  // namespace imlovar::e2e
