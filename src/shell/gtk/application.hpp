// The GTK shell's application: a GApplication for the single instance and re-activation, a
// WebKit web context that serves the embedded page, the windows of the configuration, and the
// tray and shortcut services. Main thread only; the handle may be used from any thread.
#pragma once

#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "shell/application.hpp"
#include "shell/gtk/window.hpp"
#include "shell/page_calls.hpp"
#include "shell/running_app.hpp"
#include "util/gobject.hpp"

namespace imlovar::shell::gtk {

class Application final : public shell::Application {
 public:
  // GTK must be initialised.
  explicit Application(ApplicationParts parts);
  ~Application() override;
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  util::Result<int> run(RunCallback callback) override;
  shell::Window* window(std::string_view label) override;
  void exit(int status) override;
  const live::AppHandle& handle() const override { return handle_; }
  const Config& config() const override { return config_; }

  util::Result<std::unique_ptr<shell::tray::Menu>> make_tray_menu(
      std::vector<shell::tray::MenuItem> items, shell::tray::Menu::ClickHandler on_click) override;
  util::Result<std::unique_ptr<shell::tray::Tray>> make_tray(
      const shell::tray::Icon& icon, std::shared_ptr<shell::tray::Menu> menu,
      std::function<void()> on_activate) override;
  util::Result<std::unique_ptr<shell::hotkey::GlobalShortcuts>> make_global_shortcuts(
      shell::hotkey::GlobalShortcuts::Handler handler) override;

  // From the windows.
  const PageCalls& page_calls() const { return page_calls_; }
  void window_event(Window& window, WindowEvent event);

 protected:
  const ManagedState& managed_state() const override { return running_->state(); }

 private:
  static void on_startup(GApplication*, gpointer self);
  static void on_activate(GApplication*, gpointer self);
  static gboolean on_terminate(gpointer self);
  // A host event to every window's page.
  void deliver_event(std::string_view event, std::string_view payload_json);

  Config config_;
  std::shared_ptr<RunningApp> running_;
  live::AppHandle handle_;
  PageCalls page_calls_;
  SetupHook setup_;
  WindowListener window_listener_;
  RunCallback run_callback_;
  util::GObjectPtr<GApplication> application_;
  util::GObjectPtr<WebKitWebContext> web_context_;
  std::vector<std::unique_ptr<Window>> windows_;
  int activations_ = 0;
  std::optional<int> exit_status_;
};

}  // namespace imlovar::shell::gtk
