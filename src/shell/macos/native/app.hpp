// The C++ face of the AppKit calls the application needs (app.mm on a Mac; the stand-in's
// simulator on Linux). Main thread only, unless a function says otherwise.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/macos/geometry.hpp"
#include "shell/macos/single_instance.hpp"

namespace imlovar::shell::macos::native {

// What AppKit reports to the application, on the main thread.
class AppEvents {
 public:
  virtual ~AppEvents() = default;
  // applicationDidFinishLaunching: the event loop is ready.
  virtual void launched() = 0;
  // The application was opened again while it runs (applicationShouldHandleReopen:, or a later
  // instance's request).
  virtual void reopened() = 0;
  // applicationWillTerminate: the system ends the process (log out, shut down) after this.
  virtual void terminating() = 0;
};

// The shared NSApplication as a regular application (a Dock icon beside the menu-bar item),
// reporting to `events`; null detaches it. False when AppKit could not be started.
bool attach_app(AppEvents* events);

// [NSApp run]: returns after `stop_app`.
void run_app();
// Makes `run_app` return once the current event is handled; also before the loop has started.
void stop_app();
// Brings the application to the front, so that its panel can become the key window.
void activate_app();

// Any thread, any time (also after the loop has ended): `task` runs later on the main queue,
// never inline.
void post_to_main(std::function<void()> task);

// SIGTERM, SIGINT and SIGHUP no longer end the process at once: `handler` runs on the main
// thread instead (empty: the signals are ignored until a handler is set again).
void on_termination_signals(std::function<void()> handler);

// The running processes of `bundle_id`, this one included when it runs from its bundle.
std::vector<RunningInstance> running_instances(const std::string& bundle_id);
int own_pid();
// Asks the instances of `bundle_id` to re-open (their AppEvents::reopened), across processes.
void request_reopen(const std::string& bundle_id);
// From now on this process answers `request_reopen(bundle_id)`.
void listen_for_reopen(const std::string& bundle_id);

// The visible frame of the screen with the menu bar; nothing without a screen.
std::optional<Rect> main_screen_visible_frame();

}  // namespace imlovar::shell::macos::native
