// Drives the real application from a test: runs it with the program's own start-up, calls a
// scenario once the panel and its page exist, and offers waits that keep the main loop running.
#pragma once

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/run.hpp"
#include "shell/application.hpp"
#include "shell/gtk/window.hpp"

namespace imlovar::test {

using namespace std::chrono_literals;

// Runs the application with the program's start-up parts, except that `scenario` is called once
// the event loop runs, after the setup hook; the application exits with 0 when it returns.
// Answers the application's exit status. `setup` replaces the setup hook and `make_platform` the
// live backend when given.
int run_scenario(const std::function<void(shell::Application&)>& scenario,
                 shell::SetupHook setup = {},
                 std::function<std::unique_ptr<live::Platform>()> make_platform = {});

// The GTK window behind the application's window `label`, for tests that drive its page and its
// toolkit window directly; a test failure when there is none.
shell::gtk::Window& gtk_window(shell::Application& application, std::string_view label = "main");

// Keeps the main loop running until `done` answers true or `limit` passes (a guard against hangs,
// never a measurement). Answers the last value of `done`.
bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s);

// Runs `body` as the body of an async function in the page and answers
// {"ok": <value>} or {"error": <message>}; {"error": "evaluation failed: ..."} when the page
// could not run it.
nlohmann::json run_in_page(WebKitWebView* webview, std::string_view body);

// Waits until the page has loaded and its bridge is defined; false when it never was.
bool wait_for_page(WebKitWebView* webview);

// invoke(command, args) through the page's bridge; args is a JavaScript expression.
nlohmann::json invoke_in_page(WebKitWebView* webview, std::string_view command,
                              std::string_view args_js = "undefined");

// Gives `window` the keyboard focus, the way `xdotool windowfocus` does (there is no window
// manager to ask).
void give_focus(GtkWidget* window);

// The settings file's path under this run's private configuration folder.
std::string settings_file();

}  // namespace imlovar::test
