// The tray menu's items and the handlers of the tray icon, its menu and the panel shortcut.
#pragma once

#include <memory>
#include <string_view>

#include "shell/application.hpp"

namespace imlovar::app {

inline constexpr std::string_view MENU_SHOW = "show";
inline constexpr std::string_view MENU_LIVE_TRANSFORM = "live_transform";
inline constexpr std::string_view MENU_LAUNCH_AT_LOGIN = "launch_at_login";
inline constexpr std::string_view MENU_QUIT = "quit";

// The menu-event handler: acts on the four ids above and ignores every other id.
void on_menu_event(shell::Application& application, std::string_view id);

// The tray icon's left click (released): toggles the panel when it exists.
void on_tray_activate(shell::Application& application);

// The shortcut handler: the panel shortcut's press toggles the panel; releases do nothing.
void on_shortcut(shell::Application& application, const shell::hotkey::Shortcut& shortcut,
                 shell::hotkey::ShortcutState state);

// Whether the login item is on; a missing service or an error counts as off.
bool login_item_on(shell::Application& application);

// What the setup hook installs; it lives until the process ends.
struct TrayUi {
  shell::Application* application = nullptr;
  std::shared_ptr<shell::tray::Menu> menu;
  std::unique_ptr<shell::tray::Tray> tray;
  std::unique_ptr<shell::hotkey::GlobalShortcuts> shortcuts;
};

// Keeps the tray, its menu and the shortcut service for the rest of the process.
void keep_tray_ui(std::unique_ptr<TrayUi> ui);

// Sets both check marks from the real state (live mode, login item). Cheap; does nothing before
// the setup hook has built the menu. Call it after live mode changed by other means (the page).
void refresh_menu_marks();

}  // namespace imlovar::app
