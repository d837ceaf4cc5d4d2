// The window shell: builds the application from its configuration, owns the GTK application,
// the web context and the windows, routes page calls and host events. Main thread only; the
// handle (`live::App`) may be used from any thread.
#pragma once

#include <gio/gio.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "live/app.hpp"
#include "live/platform.hpp"
#include "shell/commands.hpp"
#include "shell/config.hpp"
#include "shell/gobject.hpp"
#include "shell/managed_state.hpp"
#include "shell/window.hpp"

namespace imlovar::shell {

class AppCore;
class Application;

enum class RunEvent {
  Ready,   // the windows exist and the setup hook has run
  Reopen,  // the application was launched again while it runs
  Exit,    // the event loop has ended
};

using SetupHook = std::function<std::optional<std::string>(Application&)>;
using WindowListener = std::function<void(Window&, WindowEvent)>;
using RunCallback = std::function<void(Application&, RunEvent)>;

class Builder {
 public:
  // Managed state, looked up later by type (`Application::state<T>()`).
  template <class T>
  Builder& manage(std::unique_ptr<T> object) {
    state_.add(std::move(object));
    return *this;
  }
  Builder& commands(CommandTable table);
  // The operating system's services for the live pipeline.
  Builder& platform(std::unique_ptr<live::Platform> platform);
  Builder& setup(SetupHook hook);
  Builder& on_window_event(WindowListener listener);

  // The application, or the reason it cannot be built.
  std::variant<std::unique_ptr<Application>, std::string> build(Config config);

 private:
  ManagedState state_;
  std::unique_ptr<live::Platform> platform_;
  CommandTable commands_;
  SetupHook setup_;
  WindowListener window_listener_;
};

class Application {
 public:
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Registers the instance in the session (creating the windows and calling the setup hook when
  // it is the first one), runs the event loop until `exit` (or the setup hook fails, or SIGTERM,
  // SIGINT or SIGHUP arrives, which ends it with 0) and answers the exit status. When another instance already runs, activates it instead and answers 0.
  // An error text when the instance cannot be registered.
  std::variant<int, std::string> run(RunCallback callback = {});

  // Nothing when no window has that label or it has been closed.
  Window* window(std::string_view label);
  // Asks the event loop to end; `run` then answers `status`.
  void exit(int status);

  const live::AppHandle& handle() const { return handle_; }
  const Config& config() const { return config_; }
  // The session bus connection the application registered on (nothing without a session bus
  // or before `run`).
  GDBusConnection* dbus_connection() const;

  template <class T>
  T* state() const {
    return state_->find<T>();
  }

  // A call from the page shown in `window`: the command table, or a shell operation checked
  // against the allow-list.
  CommandOutcome page_call(Window& window, std::string_view command, const nlohmann::json& args);

  // Main thread: a host event to every window's page.
  void deliver_event(std::string_view event, std::string_view payload_json);
  // Main thread: from the windows.
  void window_event(Window& window, WindowEvent event);

 private:
  friend class Builder;
  Application(Config config, std::shared_ptr<AppCore> core, CommandTable commands,
              SetupHook setup, WindowListener window_listener);

  static void on_startup(GApplication*, gpointer self);
  static void on_activate(GApplication*, gpointer self);
  static gboolean on_terminate(gpointer self);
  CommandOutcome shell_operation(Window& window, std::string_view operation);

  Config config_;
  std::shared_ptr<AppCore> core_;
  live::AppHandle handle_;
  const ManagedState* state_;
  CommandTable commands_;
  SetupHook setup_;
  WindowListener window_listener_;
  RunCallback run_callback_;
  GObjectPtr<GApplication> application_;
  GObjectPtr<WebKitWebContext> web_context_;
  std::vector<std::unique_ptr<Window>> windows_;
  int activations_ = 0;
  std::optional<int> exit_status_;
};

}  // namespace imlovar::shell
