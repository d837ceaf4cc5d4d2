// Runs the program's own start-up on the macOS shell against the simulated AppKit: a scenario is
// called once the event loop runs, after the setup hook; waits keep the loop's queue running.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/run.hpp"
#include "shell/application.hpp"
#include "sim/shell_simulator.hpp"

namespace imlovar::test {

using namespace std::chrono_literals;
namespace appkit = standin::appkit;

struct Scenario {
  std::function<void(shell::Application&)> body;
  shell::SetupHook setup;  // replaces the program's setup hook when given
  bool exit_after = true;  // the application exits with 0 once the body returned
};

// Runs the application to its end; answers its exit status.
int run_scenario(const Scenario& scenario);
int run_scenario(const std::function<void(shell::Application&)>& body);

// Keeps the main queue running until `done` (false after `limit`, a guard against hangs).
bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s);

// Runs what the main queue holds now (and what that queues meanwhile is left for later).
void drain();

// A fresh simulated system and a home folder of the test's own (HOME), removed afterwards.
class MacShellTest : public ::testing::Test {
 protected:
  MacShellTest();
  ~MacShellTest() override;

  std::filesystem::path home() const { return home_; }
  // ~/Library/Application Support/uz.imlovar.desktop/live-transform.json
  std::filesystem::path settings_file() const;
  // The page's answer to a call from the application's own page.
  static nlohmann::json invoke(const std::string& command, nlohmann::json args = nullptr,
                               std::size_t panel = 0);

 private:
  std::filesystem::path home_;
  std::optional<std::string> old_home_;
};

}  // namespace imlovar::test
