// Timings of the real application under an X server (run it through tests/support/with-x.sh):
//   - start-up: from main() to the page's transform responder answering its first request;
//   - the round trip of one word: event to the page, the page's responder, the command back;
//   - memory: PSS of the host and its web processes, idle with the panel hidden, before the words
//     and after them (`shell_bench 10000` sends 10,000 words instead of 3,000).
#include <unistd.h>

#include <algorithm>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/run.hpp"
#include "live/bridge.hpp"
#include "shell/gtk/window.hpp"

namespace {

using namespace imlovar;
using Clock = std::chrono::steady_clock;

constexpr int WARM_UP = 200;
int ROUND_TRIPS = 3000;

Clock::time_point main_entered;

// One process's memory in kB, with its command name. PSS shares a library's pages among every
// process that maps it, other programs' too, so on a busy machine it moves with them; the
// private pages (USS) do not.
struct ProcessMemory {
  std::string name;
  long pss_kb = 0;
  long private_kb = 0;
  long private_dirty_kb = 0;
  double cpu_ms = 0;  // user and system time so far
};

// `root` and every process below it.
std::vector<pid_t> process_tree(pid_t root) {
  std::vector<pid_t> tree{root};
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
      const std::string name = entry.path().filename();
      if (name.find_first_not_of("0123456789") != std::string::npos) continue;
      std::ifstream stat(entry.path() / "stat");
      std::string line;
      std::getline(stat, line);
      const auto close = line.rfind(')');
      if (close == std::string::npos) continue;
      char state = 0;
      pid_t parent = 0;
      std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent);
      const pid_t pid = std::stoi(name);
      if (std::find(tree.begin(), tree.end(), parent) != tree.end() &&
          std::find(tree.begin(), tree.end(), pid) == tree.end()) {
        tree.push_back(pid);
        grew = true;
      }
    }
  }
  return tree;
}

ProcessMemory memory_of(pid_t pid) {
  ProcessMemory memory;
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::getline(comm, memory.name);
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  if (const auto close = line.rfind(')'); close != std::string::npos) {
    unsigned long user = 0, system = 0;
    // Fields 14 and 15, counted from the state (field 3) after the command name.
    std::sscanf(line.c_str() + close + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu",
                &user, &system);
    memory.cpu_ms =
        1000.0 * static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
  }
  std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
  for (std::string key; rollup >> key;) {
    long value = 0;
    if (key == "Pss:" && rollup >> value) memory.pss_kb = value;
    if (key == "Private_Clean:" && rollup >> value) memory.private_kb += value;
    if (key == "Private_Dirty:" && rollup >> value) {
      memory.private_dirty_kb = value;
      memory.private_kb += value;
    }
    rollup.ignore(1 << 20, '\n');
  }
  return memory;
}

double percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

struct Bench {
  shell::Application* application = nullptr;
  double ready_ms = 0;  // the loop runs, the panel exists, the setup hook has run
  double startup_ms = 0;
  std::vector<ProcessMemory> at_startup;  // CPU spent by each process up to responder ready
  std::vector<double> round_trips_us;
  int unanswered = 0;
};

// Memory of the whole application, `label` saying how long it has been idle.
void print_memory(const char* label) {
  std::vector<ProcessMemory> processes;
  long pss_kb = 0;
  long private_kb = 0;
  for (pid_t pid : process_tree(getpid())) {
    processes.push_back(memory_of(pid));
    pss_kb += processes.back().pss_kb;
    private_kb += processes.back().private_kb;
  }
  std::printf("PSS, host and web processes, idle with the panel hidden, %s: %.1f MB\n", label,
              pss_kb / 1024.0);
  std::printf("USS (private pages), host and web processes, %s: %.1f MB\n", label,
              private_kb / 1024.0);
  for (const ProcessMemory& process : processes) {
    std::printf("  %-16s PSS %6.1f MB, USS %6.1f MB, private dirty %6.1f MB, CPU %6.0f ms\n",
                process.name.c_str(), process.pss_kb / 1024.0, process.private_kb / 1024.0,
                process.private_dirty_kb / 1024.0, process.cpu_ms);
  }
  std::fflush(stdout);
}

// The timings, the memory 3 s after the last word, and again after WebKit's first periodic
// memory check (every 30 s) has let the web process give memory back.
void finish(Bench& bench) {
  g_timeout_add_seconds(
      3,
      [](gpointer data) -> gboolean {
        auto& bench = *static_cast<Bench*>(data);
        std::printf("start-up to event loop ready: %.1f ms\n", bench.ready_ms);
        std::printf("start-up to responder ready: %.1f ms\n", bench.startup_ms);
        double startup_cpu_ms = 0;
        for (const ProcessMemory& process : bench.at_startup) startup_cpu_ms += process.cpu_ms;
        std::printf("CPU time to responder ready, host and web processes: %.0f ms (",
                    startup_cpu_ms);
        for (const ProcessMemory& process : bench.at_startup) {
          std::printf(" %s %.0f", process.name.c_str(), process.cpu_ms);
        }
        std::printf(" )\n");
        std::printf(
            "round trip (%zu words, %d unanswered): p50 %.3f ms, p99 %.3f ms, max %.3f ms\n",
            bench.round_trips_us.size(), bench.unanswered,
            percentile(bench.round_trips_us, 0.50) / 1000.0,
            percentile(bench.round_trips_us, 0.99) / 1000.0,
            percentile(bench.round_trips_us, 1.0) / 1000.0);
        print_memory("after 3 s");
        return G_SOURCE_REMOVE;
      },
      &bench);
  g_timeout_add_seconds(
      35,
      [](gpointer data) -> gboolean {
        auto& bench = *static_cast<Bench*>(data);
        print_memory("after 35 s");
        bench.application->exit(0);
        return G_SOURCE_REMOVE;
      },
      &bench);
}

// A different word each time, as typing brings.
std::string word_number(int n) {
  static constexpr const char* STEMS[] = {"shahar", "kitob", "o'zbek", "choy", "maktab", "qishloq"};
  return STEMS[n % 6] + std::to_string(n);
}

asio::awaitable<void> round_trips(live::AppHandle app, Bench& bench) {
  for (int n = 0; n < WARM_UP + ROUND_TRIPS; ++n) {
    if (n == WARM_UP) print_memory("after the warm-up, before the words");
    const auto start = Clock::now();
    auto output = co_await app->bridge().transform(app, word_number(n));
    const auto took = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    if (!output) ++bench.unanswered;
    if (n >= WARM_UP) bench.round_trips_us.push_back(took);
  }
  g_idle_add(
      [](gpointer data) -> gboolean {
        finish(*static_cast<Bench*>(data));
        return G_SOURCE_REMOVE;
      },
      &bench);
}

// The responder is up once a request is answered.
asio::awaitable<void> confirm_responder(live::AppHandle app, Bench& bench) {
  for (bool answered = false; !answered;) {
    auto output = co_await app->bridge().transform(app, "shahar");
    answered = output.has_value();
  }
  bench.startup_ms = std::chrono::duration<double, std::milli>(Clock::now() - main_entered).count();
  for (pid_t pid : process_tree(getpid())) bench.at_startup.push_back(memory_of(pid));
  co_await round_trips(app, bench);
}

// Requests sent before the page has loaded are lost and only end at the bridge's time limit, so
// the page is watched every 2 ms until its script has run, and only then asked.
struct PagePoll {
  Bench* bench;
  bool asking = false;
  bool loaded = false;
};

gboolean poll_page(gpointer data) {
  auto* poll = static_cast<PagePoll*>(data);
  if (poll->loaded) {
    const live::AppHandle& app = poll->bench->application->handle();
    asio::co_spawn(app->runtime(), confirm_responder(app, *poll->bench), asio::detached);
    return G_SOURCE_REMOVE;
  }
  if (poll->asking) return G_SOURCE_CONTINUE;
  poll->asking = true;
  webkit_web_view_evaluate_javascript(
      // The GTK shell is the one this benchmark measures.
      dynamic_cast<shell::gtk::Window&>(*poll->bench->application->window("main")).webview(),
      "typeof window.__IMLOVAR__ === 'object' && document.readyState === 'complete'", -1, nullptr,
      nullptr, nullptr,
      [](GObject* view, GAsyncResult* result, gpointer data) {
        auto* poll = static_cast<PagePoll*>(data);
        JSCValue* value =
            webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, nullptr);
        if (value != nullptr) {
          poll->loaded = jsc_value_to_boolean(value);
          g_object_unref(value);
        }
        poll->asking = false;
      },
      poll);
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main(int argc, char** argv) {
  main_entered = Clock::now();
  if (argc > 1) ROUND_TRIPS = std::max(1, std::atoi(argv[1]));
  Bench bench;
  app::Startup startup = app::default_startup();
  startup.setup = [](shell::Application&) { return util::Status(); };
  startup.on_run_event = [&](shell::Application& application, shell::RunEvent event) {
    app::default_startup().on_run_event(application, event);
    if (event != shell::RunEvent::Ready) return;
    bench.application = &application;
    bench.ready_ms = std::chrono::duration<double, std::milli>(Clock::now() - main_entered).count();
    g_timeout_add(2, poll_page, new PagePoll{&bench});
  };
  return app::start(startup);
}
