#include "support/process_usage.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

namespace imlovar::e2e {
namespace {

std::filesystem::path proc(pid_t pid) {
  return std::filesystem::path("/proc") / std::to_string(pid);
}

std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The value of a "Name:   123 kB" line.
long long field(const std::string& text, const std::string& name) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(name + ":", 0) == 0) return std::stoll(line.substr(name.size() + 1));
  }
  return 0;
}

std::vector<pid_t> children_of(pid_t parent) {
  std::vector<pid_t> out;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string stat = read_text(entry.path() / "stat");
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

std::optional<ProcessUsage> usage_of(pid_t pid) {
  ProcessUsage usage;
  usage.pid = pid;
  usage.name = read_text(proc(pid) / "comm");
  if (usage.name.empty()) return std::nullopt;
  if (usage.name.back() == '\n') usage.name.pop_back();
  usage.threads = static_cast<long>(field(read_text(proc(pid) / "status"), "Threads"));
  std::error_code error;
  for (auto it = std::filesystem::directory_iterator(proc(pid) / "fd", error);
       !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    ++usage.descriptors;
  }
  const std::string smaps = read_text(proc(pid) / "smaps_rollup");
  usage.pss_kb = field(smaps, "Pss");
  usage.uss_kb = field(smaps, "Private_Clean") + field(smaps, "Private_Dirty");
  return usage;
}

void add_tree(pid_t pid, std::vector<ProcessUsage>& out) {
  if (auto usage = usage_of(pid)) out.push_back(std::move(*usage));
  for (const pid_t child : children_of(pid)) add_tree(child, out);
}

std::string row(const char* when, const ProcessUsage& usage) {
  char line[160];
  std::snprintf(line, sizeof line, "  %-7d %-18s %-7s %7ld %7ld %10lld %10lld\n", usage.pid,
                usage.name.c_str(), when, usage.threads, usage.descriptors, usage.pss_kb,
                usage.uss_kb);
  return line;
}

std::string change_row(const ProcessUsage& before, const ProcessUsage& after) {
  char line[160];
  std::snprintf(line, sizeof line, "  %-7s %-18s %-7s %+7ld %+7ld %+10lld %+10lld\n", "", "",
                "change", after.threads - before.threads, after.descriptors - before.descriptors,
                after.pss_kb - before.pss_kb, after.uss_kb - before.uss_kb);
  return line;
}

const ProcessUsage* find(const std::vector<ProcessUsage>& list, pid_t pid) {
  for (const auto& usage : list) {
    if (usage.pid == pid) return &usage;
  }
  return nullptr;
}

}  // namespace

std::vector<ProcessUsage> process_tree_usage(pid_t root) {
  std::vector<ProcessUsage> out;
  add_tree(root, out);
  return out;
}

std::string usage_table(const std::vector<ProcessUsage>& before,
                        const std::vector<ProcessUsage>& after) {
  std::string out = "  pid     process            when    threads     fds    PSS(kB)    USS(kB)\n";
  for (const auto& usage : before) {
    out += row("before", usage);
    const ProcessUsage* later = find(after, usage.pid);
    out += later ? row("after", *later) + change_row(usage, *later) : "          (ended)\n";
  }
  for (const auto& usage : after) {
    if (!find(before, usage.pid)) out += row("started", usage);
  }
  return out;
}

}  // namespace imlovar::e2e
