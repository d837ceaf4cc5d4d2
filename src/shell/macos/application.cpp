#include "shell/macos/application.hpp"

#include <iostream>

#include "shell/macos/hotkey/carbon_global_shortcuts.hpp"
#include "shell/macos/tray.hpp"

namespace imlovar::shell {

// The system's allocator needs no tuning for the host's few threads, and AppKit sets up the rest
// of the process when the application is attached.
void prepare_process() {}

util::Result<std::unique_ptr<Application>> make_application(ApplicationParts parts) {
  auto application = std::make_unique<macos::Application>(std::move(parts));
  if (!application->attach()) return util::Error{"failed to start AppKit"};
  return std::unique_ptr<Application>(std::move(application));
}

namespace macos {

Application::Application(ApplicationParts parts)
    : config_(std::move(parts.config)),
      running_(std::make_shared<RunningApp>(std::move(parts.state), std::move(parts.platform),
                                            native::post_to_main)),
      handle_(running_),
      page_calls_(config_, std::move(parts.commands), handle_),
      setup_(std::move(parts.setup)),
      window_listener_(std::move(parts.window_listener)) {
  running_->attach([this](std::string_view event, std::string_view payload_json) {
    deliver_event(event, payload_json);
  });
}

Application::~Application() {
  running_->close();
  windows_.clear();
  native::on_termination_signals({});
  native::attach_app(nullptr);
}

bool Application::attach() { return native::attach_app(this); }

util::Result<int> Application::run(RunCallback callback) {
  run_callback_ = std::move(callback);
  const std::string& identifier = config_.identity.identifier;
  // A second instance hands over to the first: it shows the first one's panel and ends.
  if (instance_to_defer_to(native::own_pid(), native::running_instances(identifier))) {
    native::request_reopen(identifier);
    return 0;
  }
  native::listen_for_reopen(identifier);
  // A request to terminate ends the event loop like Quit does, so the program can let go of the
  // keyboard cleanly on its way out.
  native::on_termination_signals([this] { exit(0); });
  native::run_app();  // `launched` runs inside, once the loop is ready
  native::on_termination_signals({});
  if (run_callback_) run_callback_(*this, RunEvent::Exit);
  running_->close();
  return exit_status_.value_or(0);
}

// The windows, then the setup hook, then the page's calls (they wait in the main queue until
// this returns).
void Application::launched() {
  if (launched_ || exit_status_) return;
  launched_ = true;
  for (const WindowConfig& window : config_.windows) {
    windows_.push_back(std::make_unique<Window>(*this, window));
  }
  if (setup_) {
    if (auto status = setup_(*this); !status) {
      std::cerr << "Failed to setup app: " << status.error() << std::endl;
      exit(1);
      return;
    }
  }
  if (run_callback_) run_callback_(*this, RunEvent::Ready);
}

void Application::reopened() {
  if (!launched_ || exit_status_) return;
  if (run_callback_) run_callback_(*this, RunEvent::Reopen);
}

// The system ends the process itself right after this (log out, shut down): the loop does not
// return, so the end of the run is reported here.
void Application::terminating() {
  if (exit_status_) return;
  exit_status_ = 0;
  if (run_callback_) run_callback_(*this, RunEvent::Exit);
  running_->close();
}

shell::Window* Application::window(std::string_view label) {
  for (const auto& window : windows_) {
    if (window->label() == label && !window->is_closed()) return window.get();
  }
  return nullptr;
}

void Application::exit(int status) {
  exit_status_ = status;
  native::stop_app();
}

util::Result<std::unique_ptr<tray::Menu>> Application::make_tray_menu(
    std::vector<tray::MenuItem> items, tray::Menu::ClickHandler on_click) {
  auto menu = Menu::create(std::move(items), std::move(on_click));
  if (!menu) return util::Error{menu.error()};
  return std::unique_ptr<tray::Menu>(std::move(*menu));
}

util::Result<std::unique_ptr<tray::Tray>> Application::make_tray(
    const tray::Icon& icon, std::shared_ptr<tray::Menu> menu, std::function<void()> on_activate) {
  auto own_menu = std::dynamic_pointer_cast<Menu>(std::move(menu));
  if (!own_menu) return util::Error{"the tray has no menu made by this shell"};
  auto tray = Tray::create(icon, std::move(own_menu), std::move(on_activate));
  if (!tray) return util::Error{tray.error()};
  return std::unique_ptr<tray::Tray>(std::move(*tray));
}

util::Result<std::unique_ptr<hotkey::GlobalShortcuts>> Application::make_global_shortcuts(
    hotkey::GlobalShortcuts::Handler handler) {
  return hotkey::make_carbon_global_shortcuts(std::move(handler));
}

void Application::deliver_event(std::string_view event, std::string_view payload_json) {
  for (const auto& window : windows_) window->deliver(event, payload_json);
}

void Application::window_event(Window& window, WindowEvent event) {
  if (window_listener_) window_listener_(window, event);
}

}  // namespace macos
}  // namespace imlovar::shell
