#include "app/menu.hpp"

#include "app/panel.hpp"
#include "live/controller.hpp"
#include "shell/login_item/login_item.hpp"

namespace imlovar::app {
namespace {

std::unique_ptr<TrayUi>& kept_ui() {
  static std::unique_ptr<TrayUi> ui;
  return ui;
}

void toggle_panel_if_present(shell::Application& application) {
  if (shell::Window* panel = application.window(PANEL_LABEL)) toggle_panel(*panel);
}

void toggle_login_item(shell::Application& application) {
  auto* item = application.state<shell::login_item::LoginItem>();
  if (item == nullptr) return;
  // A failing question counts as off, so the click turns the item on. Outcomes are ignored.
  if (login_item_on(application)) {
    (void)item->disable();
  } else {
    (void)item->enable();
  }
}

}  // namespace

bool login_item_on(shell::Application& application) {
  auto* item = application.state<shell::login_item::LoginItem>();
  if (item == nullptr) return false;
  auto answer = item->is_enabled();
  return answer && *answer;
}

void on_menu_event(shell::Application& application, std::string_view id) {
  if (id == MENU_SHOW) {
    show_panel(application);  // shows and focuses; never hides
  } else if (id == MENU_LIVE_TRANSFORM) {
    // The same three steps as the page's switch, towards the opposite of the current state.
    live::toggle_live_transform(application.handle());
  } else if (id == MENU_LAUNCH_AT_LOGIN) {
    toggle_login_item(application);
  } else if (id == MENU_QUIT) {
    application.exit(0);
    return;
  } else {
    return;
  }
  // The toolkit flipped the clicked mark; a click that changed nothing must not leave it flipped.
  refresh_menu_marks();
}

void on_tray_activate(shell::Application& application) { toggle_panel_if_present(application); }

void on_shortcut(shell::Application& application, const shell::hotkey::Shortcut& shortcut,
                 shell::hotkey::ShortcutState state) {
  if (shortcut != shell::hotkey::panel_shortcut()) return;
  if (state != shell::hotkey::ShortcutState::Pressed) return;
  toggle_panel_if_present(application);
}

void keep_tray_ui(std::unique_ptr<TrayUi> ui) { kept_ui() = std::move(ui); }

void refresh_menu_marks() {
  TrayUi* ui = kept_ui().get();
  if (ui == nullptr || ui->menu == nullptr || ui->application == nullptr) return;
  auto* live_mode = ui->application->state<live::LiveMode>();
  if (live_mode != nullptr) ui->menu->set_checked(MENU_LIVE_TRANSFORM, live_mode->is_enabled());
  ui->menu->set_checked(MENU_LAUNCH_AT_LOGIN, login_item_on(*ui->application));
}

}  // namespace imlovar::app
