// The window shell as the program sees it: a builder, the running application with its windows,
// and the tray, shortcut and login-item services. One shell backend (a folder under src/shell/)
// is linked into each build and defines `make_application`; nothing here names its types.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "i18n/translate.hpp"
#include "live/app.hpp"
#include "live/platform.hpp"
#include "shell/commands.hpp"
#include "shell/config.hpp"
#include "shell/hotkey/global_shortcuts.hpp"
#include "shell/managed_state.hpp"
#include "shell/tray/icon.hpp"
#include "shell/tray/menu.hpp"
#include "shell/tray/tray.hpp"
#include "util/result.hpp"

namespace imlovar::shell {

class Application;

enum class RunEvent {
  Ready,   // the windows exist and the setup hook has run
  Reopen,  // the application was launched again while it runs
  Exit,    // the event loop has ended
};

enum class WindowEvent {
  Focused,
  FocusLost,
  CloseRequested,  // the window closes afterwards unless a handler keeps it
  Destroyed,
};

// A top-level window showing the embedded page. Main thread only.
class Window {
 public:
  virtual ~Window() = default;

  virtual const std::string& label() const = 0;
  // Nothing when the window is gone.
  virtual std::optional<bool> is_visible() const = 0;
  virtual std::optional<bool> is_focused() const = 0;
  // Each false when the window is gone. Focusing needs a visible window.
  virtual bool show() = 0;
  virtual bool hide() = 0;
  virtual bool focus() = 0;
  // A close request, as from the window manager's close button.
  virtual void request_close() = 0;
  virtual bool is_closed() const = 0;
};

using SetupHook = std::function<util::Status(Application&)>;
using WindowListener = std::function<void(Window&, WindowEvent)>;
using RunCallback = std::function<void(Application&, RunEvent)>;

// The running application: its event loop, windows and services. Main thread only; the handle
// (`live::App`) may be used from any thread.
class Application {
 public:
  virtual ~Application() = default;

  // Registers the instance in the session (creating the windows and calling the setup hook when
  // it is the first one), runs the event loop until `exit` (or the setup hook fails, or the
  // system asks the process to end, which ends it with 0) and answers the exit status. When
  // another instance already runs, activates it instead and answers 0. Fails when the instance
  // cannot be registered.
  virtual util::Result<int> run(RunCallback callback = {}) = 0;

  // Nothing when no window has that label or it has been closed.
  virtual Window* window(std::string_view label) = 0;
  // Asks the event loop to end; `run` then answers `status`.
  virtual void exit(int status) = 0;

  virtual const live::AppHandle& handle() const = 0;
  virtual const Config& config() const = 0;

  template <class T>
  T* state() const {
    return managed_state().find<T>();
  }

  // The tray's menu: the items in order; `on_click` gets the id of a clicked item.
  virtual util::Result<std::unique_ptr<tray::Menu>> make_tray_menu(
      std::vector<tray::MenuItem> items, tray::Menu::ClickHandler on_click) = 0;
  // The tray icon with `menu` (made by `make_tray_menu`), `on_activate` on a left click.
  virtual util::Result<std::unique_ptr<tray::Tray>> make_tray(
      const tray::Icon& icon, std::shared_ptr<tray::Menu> menu,
      std::function<void()> on_activate) = 0;
  // The system-wide shortcut service.
  virtual util::Result<std::unique_ptr<hotkey::GlobalShortcuts>> make_global_shortcuts(
      hotkey::GlobalShortcuts::Handler handler) = 0;

 protected:
  virtual const ManagedState& managed_state() const = 0;
};

// What the builder hands the shell backend.
struct ApplicationParts {
  Config config;
  ManagedState state;
  std::unique_ptr<live::Platform> platform;
  CommandTable commands;
  SetupHook setup;
  WindowListener window_listener;
};

// Defined by the shell backend linked into the build: starts its toolkit and makes the
// application; fails when the toolkit cannot start.
util::Result<std::unique_ptr<Application>> make_application(ApplicationParts parts);

// Defined by the shell backend: process-wide settings of its platform, made first thing at
// start-up, before any other thread exists.
void prepare_process();

// Defined by the shell backend: what its desktop says about the user's language beyond the
// environment (a Mac's preferred languages and the bundle's catalogs), for
// i18n::start_translations.
i18n::DesktopLocale desktop_locale();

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
  util::Result<std::unique_ptr<Application>> build(Config config);

 private:
  ManagedState state_;
  std::unique_ptr<live::Platform> platform_;
  CommandTable commands_;
  SetupHook setup_;
  WindowListener window_listener_;
};

}  // namespace imlovar::shell
