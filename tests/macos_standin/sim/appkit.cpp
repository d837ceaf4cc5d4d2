// Simulated AppKit, WebKit and ServiceManagement behind the macOS shell's native layer: what
// native/*.mm do on a Mac, modelled closely enough to test the shell's decisions. The main queue
// is the only part shared across threads (behind its lock); everything else belongs to the thread
// that runs the loop, as AppKit's objects do.
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <set>

#include "shell/macos/native/app.hpp"
#include "shell/macos/native/login.hpp"
#include "shell/macos/native/panel.hpp"
#include "shell/macos/native/status_item.hpp"
#include "sim/shell_simulator.hpp"

namespace imlovar::shell::macos::native {

struct PanelState {
  standin::appkit::PanelView view;
  PanelEvents* events = nullptr;  // null once the panel object is gone
  bool key_pending = false;       // made key while the application was inactive
};

struct Panel::Impl {
  std::shared_ptr<PanelState> state;
};

struct MenuState {
  standin::appkit::MenuView view;
  MenuEvents* events = nullptr;
};

struct Menu::Impl {
  std::shared_ptr<MenuState> state;
};

struct StatusItemState {
  standin::appkit::StatusItemView view;
  StatusItemEvents* events = nullptr;
};

struct StatusItem::Impl {
  std::shared_ptr<StatusItemState> state;
};

}  // namespace imlovar::shell::macos::native

namespace imlovar::standin::appkit {
namespace {

namespace native = shell::macos::native;

struct Queue {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::function<void()>> tasks;
  bool stop = false;
};

Queue& queue() {
  static Queue q;
  return q;
}

constexpr Rect DEFAULT_SCREEN{0, 80, 1440, 795};  // 1440×900 with the menu bar and the Dock

struct State {
  bool fail_start = false;
  native::AppEvents* events = nullptr;
  bool running = false;
  bool active = true;
  int activations = 0;
  std::optional<Rect> screen = DEFAULT_SCREEN;
  std::vector<shell::macos::RunningInstance> instances;
  std::vector<std::string> reopen_requests;
  std::set<std::string> listening;
  std::function<void()> on_signal;
  std::vector<std::shared_ptr<native::PanelState>> panels;
  std::vector<std::shared_ptr<native::StatusItemState>> items;
  std::vector<std::shared_ptr<native::MenuState>> menus;
  std::shared_ptr<native::MenuState> open_menu;
  bool service_available = true;
  AppServiceStatus service_status = AppServiceStatus::NotRegistered;
  std::optional<std::string> service_error;
  std::optional<std::string> executable = "/Applications/Imlovar.app/Contents/MacOS/Imlovar";
};

State& state() {
  static State s;
  return s;
}

// Runs one queued task; false when there was none within `wait`.
bool run_one(std::chrono::milliseconds wait) {
  std::function<void()> task;
  {
    std::unique_lock lock(queue().mutex);
    queue().changed.wait_for(lock, wait, [] { return !queue().tasks.empty() || queue().stop; });
    if (queue().tasks.empty()) return false;
    task = std::move(queue().tasks.front());
    queue().tasks.pop_front();
  }
  task();
  return true;
}

void post(std::function<void()> task) {
  {
    const std::lock_guard lock(queue().mutex);
    queue().tasks.push_back(std::move(task));
  }
  queue().changed.notify_all();
}

native::PanelState& panel_at(std::size_t index) { return *state().panels.at(index); }

// Another window (or application) takes the keyboard focus from `panel`.
void resign(native::PanelState& panel) {
  if (!panel.view.key) return;
  panel.view.key = false;
  if (panel.events != nullptr) panel.events->key_changed(false);
}

}  // namespace

void reset_hot_keys();  // carbon_events.cpp

void reset() {
  reset_hot_keys();
  {
    const std::lock_guard lock(queue().mutex);
    queue().tasks.clear();
    queue().stop = false;
  }
  auto& events = state().events;
  auto* attached = events;
  state() = State{};
  state().events = attached;
}

void fail_app_start(bool fail) { state().fail_start = fail; }

bool pump(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  bool result = done();
  while (!result && std::chrono::steady_clock::now() < deadline) {
    run_one(std::chrono::milliseconds(5));
    result = done();
  }
  return result;
}

bool loop_running() { return state().running; }
bool app_active() { return state().active; }
int activations() { return state().activations; }

void set_main_screen(std::optional<Rect> visible_frame) { state().screen = visible_frame; }

void set_running_instances(std::vector<shell::macos::RunningInstance> instances) {
  state().instances = std::move(instances);
}

std::vector<std::string> reopen_requests() { return state().reopen_requests; }

bool send_reopen_request(const std::string& bundle_id) {
  if (!state().listening.contains(bundle_id)) return false;
  // Distributed notifications arrive through the main run loop.
  post([] {
    if (state().events != nullptr) state().events->reopened();
  });
  return true;
}

void reopen_from_finder() {
  post([] {
    if (state().events != nullptr) state().events->reopened();
  });
}

bool send_termination_signal() {
  if (!state().on_signal) return false;
  post([] {
    if (state().on_signal) state().on_signal();
  });
  return true;
}

void terminate_by_system() {
  if (state().events != nullptr) state().events->terminating();
  native::stop_app();  // the process would end here
}

std::vector<PanelView> panels() {
  std::vector<PanelView> views;
  for (const auto& panel : state().panels) views.push_back(panel->view);
  return views;
}

void click_elsewhere(std::size_t index) {
  state().active = false;
  native::PanelState& panel = panel_at(index);
  if (!panel.view.key) return;
  // The other application's activation reaches the panel as an event of the loop.
  auto shared = state().panels.at(index);
  post([shared] { resign(*shared); });
}

std::string post_message(std::size_t index, const MessageSender& sender,
                         std::optional<std::string> body, bool one_way) {
  native::PanelState& panel = panel_at(index);
  if (panel.events == nullptr || panel.view.closed) return {};
  std::optional<std::string_view> text;
  if (body) text = *body;
  return panel.events->message(sender, text, one_way);
}

shell::macos::SchemeResponse request(std::size_t index, const std::string& url) {
  native::PanelState& panel = panel_at(index);
  if (panel.events == nullptr) return {};
  return panel.events->serve(url);
}

bool navigate(std::size_t index, const std::string& url, bool new_window) {
  native::PanelState& panel = panel_at(index);
  if (panel.events == nullptr) return false;
  const bool allowed = panel.events->allow_navigation(url, new_window);
  if (allowed && !new_window) panel.view.url = url;
  return allowed;
}

std::vector<StatusItemView> status_items() {
  std::vector<StatusItemView> views;
  for (const auto& item : state().items) views.push_back(item->view);
  return views;
}

void click_status_item(std::size_t index, const StatusItemClick& click) {
  auto item = state().items.at(index);
  if (item->events != nullptr && item->view.present) item->events->clicked(click);
}

std::vector<MenuView> menus() {
  std::vector<MenuView> views;
  for (const auto& menu : state().menus) {
    MenuView view = menu->view;
    view.open = menu == state().open_menu;
    views.push_back(view);
  }
  return views;
}

bool choose_menu_item(std::size_t index) {
  auto menu = std::move(state().open_menu);
  if (!menu || menu->events == nullptr || index >= menu->view.entries.size()) return false;
  menu->events->chosen(index);
  return true;
}

void set_app_service(bool available, AppServiceStatus status) {
  state().service_available = available;
  state().service_status = status;
}

AppServiceStatus app_service_status() { return state().service_status; }

void fail_app_service(std::optional<std::string> error) {
  state().service_error = std::move(error);
}

void set_executable_path(std::optional<std::string> path) { state().executable = std::move(path); }

}  // namespace imlovar::standin::appkit

namespace imlovar::shell::macos::native {

using standin::appkit::queue;
using standin::appkit::state;

bool attach_app(AppEvents* events) {
  if (events != nullptr && state().fail_start) return false;
  state().events = events;
  return true;
}

// Like -[NSApplication run]: launching finishes (once per application object here, which is one
// per process on a Mac), then events are handled until a stop.
void run_app() {
  {
    const std::lock_guard lock(queue().mutex);
    queue().stop = false;
  }
  state().running = true;
  if (state().events != nullptr) state().events->launched();
  for (;;) {
    {
      const std::lock_guard lock(queue().mutex);
      if (queue().stop) break;
    }
    standin::appkit::run_one(std::chrono::milliseconds(50));
  }
  state().running = false;
}

void stop_app() {
  {
    const std::lock_guard lock(queue().mutex);
    queue().stop = true;
  }
  queue().changed.notify_all();
}

void activate_app() {
  state().active = true;
  ++state().activations;
  for (const auto& panel : state().panels) {
    if (!panel->key_pending) continue;
    panel->key_pending = false;
    panel->view.key = true;
    if (panel->events != nullptr) panel->events->key_changed(true);
  }
}

void post_to_main(std::function<void()> task) { standin::appkit::post(std::move(task)); }

void on_termination_signals(std::function<void()> handler) {
  state().on_signal = std::move(handler);
}

std::vector<RunningInstance> running_instances(const std::string&) { return state().instances; }

int own_pid() { return static_cast<int>(getpid()); }

void request_reopen(const std::string& bundle_id) { state().reopen_requests.push_back(bundle_id); }

void listen_for_reopen(const std::string& bundle_id) { state().listening.insert(bundle_id); }

std::optional<Rect> main_screen_visible_frame() { return state().screen; }

// A new web view loads its page at once; the load asks the navigation policy first.
Panel::Panel(const PanelSpec& spec, PanelEvents& events)
    : impl_(std::make_unique<Impl>(Impl{std::make_shared<PanelState>()})) {
  impl_->state->view.spec = spec;
  impl_->state->events = &events;
  state().panels.push_back(impl_->state);
  if (events.allow_navigation(spec.page_url, false)) impl_->state->view.url = spec.page_url;
}

Panel::~Panel() {
  impl_->state->events = nullptr;
  impl_->state->view.destroyed = true;
  impl_->state->view.visible = false;
  impl_->state->view.key = false;
}

bool Panel::is_visible() const { return impl_->state->view.visible; }

bool Panel::is_key() const { return impl_->state->view.key; }

void Panel::show() {
  if (!impl_->state->view.closed) impl_->state->view.visible = true;
}

// -orderOut: of the key window makes it resign (windowDidResignKey: arrives during the call).
void Panel::hide() {
  auto& view = impl_->state->view;
  view.visible = false;
  impl_->state->key_pending = false;
  standin::appkit::resign(*impl_->state);
}

// -makeKeyAndOrderFront: shows the window; it only becomes key while the application is active.
void Panel::make_key() {
  auto& view = impl_->state->view;
  if (view.closed) return;
  view.visible = true;
  if (view.key) return;
  if (!state().active) {
    impl_->state->key_pending = true;
    return;
  }
  for (const auto& other : state().panels) {
    if (other != impl_->state) standin::appkit::resign(*other);
  }
  view.key = true;
  impl_->state->events->key_changed(true);
}

void Panel::close() {
  auto& view = impl_->state->view;
  if (view.closed) return;
  view.visible = false;
  view.key = false;
  view.closed = true;
  if (impl_->state->events != nullptr) impl_->state->events->closing();
}

std::string Panel::url() const { return impl_->state->view.url; }

void Panel::dispatch(std::string_view function_body, std::string_view event,
                     std::string_view payload) {
  impl_->state->view.dispatch_body = std::string(function_body);
  impl_->state->view.dispatched.emplace_back(std::string(event), std::string(payload));
}

Menu::Menu(const std::vector<MenuEntry>& entries, MenuEvents& events)
    : impl_(std::make_unique<Impl>(Impl{std::make_shared<MenuState>()})) {
  impl_->state->view.entries = entries;
  impl_->state->events = &events;
  state().menus.push_back(impl_->state);
}

Menu::~Menu() {
  impl_->state->events = nullptr;
  if (state().open_menu == impl_->state) state().open_menu.reset();
}

void Menu::set_checked(std::size_t index, bool checked) {
  impl_->state->view.entries.at(index).checked = checked;
}

bool Menu::checked(std::size_t index) const { return impl_->state->view.entries.at(index).checked; }

StatusItem::StatusItem(const tray::Icon& icon, StatusItemEvents& events)
    : impl_(std::make_unique<Impl>(Impl{std::make_shared<StatusItemState>()})) {
  impl_->state->view.icon = icon;
  impl_->state->view.present = true;
  impl_->state->events = &events;
  state().items.push_back(impl_->state);
}

StatusItem::~StatusItem() {
  impl_->state->events = nullptr;
  impl_->state->view.present = false;
}

// The menu asks for its update as it opens (menuNeedsUpdate:) and stays open until an item is
// chosen.
void StatusItem::open_menu(Menu& menu) {
  ++impl_->state->view.menus_opened;
  state().open_menu = menu.impl().state;
  if (menu.impl().state->events != nullptr) menu.impl().state->events->will_open();
}

bool app_service_available() { return state().service_available; }

AppServiceStatus app_service_status() { return state().service_status; }

util::Status app_service_register() {
  if (state().service_error) return util::Error{*state().service_error};
  state().service_status = AppServiceStatus::Enabled;
  return {};
}

util::Status app_service_unregister() {
  if (state().service_error) return util::Error{*state().service_error};
  state().service_status = AppServiceStatus::NotRegistered;
  return {};
}

std::optional<std::string> executable_path() { return state().executable; }

}  // namespace imlovar::shell::macos::native
