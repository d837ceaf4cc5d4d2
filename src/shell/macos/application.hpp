// The macOS shell's application: NSApplication with a Dock icon beside its menu-bar item, one
// instance per session, the panel windows of the configuration, the menu-bar item and the Carbon
// hot keys. Everything here is portable C++ over the thin native layer (native/), so its order of
// start-up and its decisions are tested on every build. Main thread only; the handle may be used
// from any thread.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "shell/application.hpp"
#include "shell/macos/native/app.hpp"
#include "shell/macos/window.hpp"
#include "shell/page_calls.hpp"
#include "shell/running_app.hpp"

namespace imlovar::shell::macos {

class Application final : public shell::Application, private native::AppEvents {
 public:
  explicit Application(ApplicationParts parts);
  ~Application() override;
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Takes over AppKit's application events; false when AppKit cannot start.
  bool attach();

  util::Result<int> run(RunCallback callback) override;
  shell::Window* window(std::string_view label) override;
  void exit(int status) override;
  const live::AppHandle& handle() const override { return handle_; }
  const Config& config() const override { return config_; }

  util::Result<std::unique_ptr<tray::Menu>> make_tray_menu(
      std::vector<tray::MenuItem> items, tray::Menu::ClickHandler on_click) override;
  util::Result<std::unique_ptr<tray::Tray>> make_tray(const tray::Icon& icon,
                                                      std::shared_ptr<tray::Menu> menu,
                                                      std::function<void()> on_activate) override;
  util::Result<std::unique_ptr<hotkey::GlobalShortcuts>> make_global_shortcuts(
      hotkey::GlobalShortcuts::Handler handler) override;

  // From the windows.
  const PageCalls& page_calls() const { return page_calls_; }
  void window_event(Window& window, WindowEvent event);

 protected:
  const ManagedState& managed_state() const override { return running_->state(); }

 private:
  void launched() override;
  void reopened() override;
  void terminating() override;
  void deliver_event(std::string_view event, std::string_view payload_json);

  Config config_;
  std::shared_ptr<RunningApp> running_;
  live::AppHandle handle_;
  PageCalls page_calls_;
  SetupHook setup_;
  WindowListener window_listener_;
  RunCallback run_callback_;
  std::vector<std::unique_ptr<Window>> windows_;
  bool launched_ = false;
  std::optional<int> exit_status_;
};

}  // namespace imlovar::shell::macos
