// Start-up: assembles the application and hands the main thread to its event loop.
#pragma once

#include <functional>
#include <string>

#include "live/platform.hpp"
#include "shell/application.hpp"
#include "shell/config.hpp"

namespace imlovar::app {

// The exit status when the application cannot be configured or built.
inline constexpr int STARTUP_FAILURE_STATUS = 101;
// The exit status when the setup hook fails.
inline constexpr int SETUP_FAILURE_STATUS = 1;

// The replaceable parts of start-up; the defaults are the program's own. Tests swap them to
// drive the application or to make a step fail.
struct Startup {
  std::function<util::Result<shell::Config>()> make_config;
  std::function<std::unique_ptr<live::Platform>()> make_platform;
  shell::SetupHook setup;
  shell::RunCallback on_run_event;
};

// The program's own start-up parts.
Startup default_startup();

// Runs the application to its end and answers the exit status.
int start(const Startup& startup);

// Runs the program and ends the process with its exit status.
[[noreturn]] void run();

}  // namespace imlovar::app
