// Test-side control of the simulated AppKit, WebKit, ServiceManagement and Carbon hot keys behind
// the macOS shell's native layer (src/shell/macos/native): the event loop and its main queue, the
// panels with their pages, the menu-bar items and menus, other instances of the application,
// signals, the login-item service and the hot keys other programs hold. The main queue runs on
// the thread that runs the loop; the other functions are for that thread too, unless noted.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shell/macos/native/login.hpp"
#include "shell/macos/native/panel.hpp"
#include "shell/macos/native/status_item.hpp"
#include "shell/macos/single_instance.hpp"

namespace imlovar::standin::appkit {

using shell::macos::Rect;
using shell::macos::StatusItemClick;
using shell::macos::native::AppServiceStatus;
using shell::macos::native::MessageSender;
using shell::macos::native::PanelSpec;

// Forgets every panel, item, menu, instance, request and hot key; the default screen, an active
// application, the login-item service present and off.
void reset();

// AppKit cannot start: the next attach fails.
void fail_app_start(bool fail);

// Runs the main queue on this thread until `done` answers true (false after `limit`): what a test
// does while it waits for the loop.
bool pump(const std::function<bool()>& done, std::chrono::milliseconds limit);
// Whether the event loop is running (between run and stop).
bool loop_running();
bool app_active();
int activations();

// The visible frame of the screen with the menu bar; nothing: no screen.
void set_main_screen(std::optional<Rect> visible_frame);

// The processes that share the application's bundle identifier (this one included only if the
// test lists it).
void set_running_instances(std::vector<shell::macos::RunningInstance> instances);
// Bundle identifiers asked to re-open, in order.
std::vector<std::string> reopen_requests();
// Another instance asks `bundle_id` to re-open; false when this process does not listen for it.
bool send_reopen_request(const std::string& bundle_id);
// The Dock or the Finder opens the application again (applicationShouldHandleReopen:).
void reopen_from_finder();
// SIGTERM, SIGINT or SIGHUP arrives; false when nothing handles it (the process would end).
bool send_termination_signal();
// The system quits the application (log out): applicationWillTerminate:, then the process ends
// (here: the loop stops).
void terminate_by_system();

struct PanelView {
  PanelSpec spec;
  bool visible = false;
  bool key = false;
  bool closed = false;
  bool destroyed = false;
  std::string url;
  std::vector<std::pair<std::string, std::string>> dispatched;  // event, payload
  std::string dispatch_body;                                    // the last function body used
};
// Every panel made since `reset`, oldest first.
std::vector<PanelView> panels();
// The user clicks into another application: the panel stops being the key window.
void click_elsewhere(std::size_t panel);
// The page in `panel` posts `body` to the message handler (or the one-way handler): the answer.
std::string post_message(std::size_t panel, const MessageSender& sender,
                         std::optional<std::string> body, bool one_way = false);
// The page asks for `url` through the panel's scheme handler.
shell::macos::SchemeResponse request(std::size_t panel, const std::string& url);
// The page navigates (or opens a window): whether it was allowed; an allowed navigation of the
// top frame changes the panel's address.
bool navigate(std::size_t panel, const std::string& url, bool new_window = false);

struct StatusItemView {
  shell::tray::Icon icon;
  bool present = false;
  int menus_opened = 0;
};
std::vector<StatusItemView> status_items();
void click_status_item(std::size_t item, const StatusItemClick& click);

struct MenuView {
  std::vector<shell::macos::native::MenuEntry> entries;
  bool open = false;
};
std::vector<MenuView> menus();
// The user chooses an item of the open menu, which then closes; false when no menu is open.
bool choose_menu_item(std::size_t index);

// Another program holds this hot key.
void take_hot_key(std::uint32_t key_code, std::uint32_t modifiers);
struct HotKeyView {
  std::uint32_t key_code = 0;
  std::uint32_t modifiers = 0;
  std::uint32_t options = 0;
};
// Hot keys registered by this process and not unregistered.
std::vector<HotKeyView> hot_keys();
// Carbon event handlers installed and not removed.
std::size_t event_handlers();
// The user presses (or releases) keys registered as a hot key: the event goes to the handlers of
// the application's target; false when no hot key matches or no handler took it.
bool press_hot_key(std::uint32_t key_code, std::uint32_t modifiers, bool down);

// SMAppService: whether it exists, its status, and a failure of register/unregister.
void set_app_service(bool available, AppServiceStatus status = AppServiceStatus::NotRegistered);
AppServiceStatus app_service_status();
void fail_app_service(std::optional<std::string> error);
void set_executable_path(std::optional<std::string> path);

}  // namespace imlovar::standin::appkit
