#include "app/setup.hpp"

#include "app/menu.hpp"
#include "i18n/translate.hpp"
#include "live/controller.hpp"
#include "live/platform.hpp"
#include "live/settings.hpp"
#include "shell/application.hpp"
#include "shell/default_icon.hpp"

namespace imlovar::app {
namespace {

shell::tray::Icon default_tray_icon() {
  auto pixels = shell::default_icon_rgba();
  return {shell::DEFAULT_ICON_SIZE, shell::DEFAULT_ICON_SIZE, {pixels.begin(), pixels.end()}};
}

// Live transform starts on when the settings file says so and the permission is there. The
// outcome is not used: nothing is written and nothing is opened from here.
void start_live_transform_if_remembered(shell::Application& application) {
  const live::AppHandle& app = application.handle();
  auto* live_mode = application.state<live::LiveMode>();
  if (live_mode == nullptr) return;
  if (!live::config_enabled(*app)) return;
  if (!app->platform().queries().accessibility_trusted()) return;
  live_mode->start(app);
}

}  // namespace

util::Status setup(shell::Application& application) {
  // An application's activation policy (a Dock icon beside the menu-bar icon) has no
  // counterpart on Linux: a desktop entry gives the launcher icon, so there is nothing to set.

  // A process that builds the application again (tests do) lets go of the previous tray first:
  // its bus objects and key grabs would stand in the way of the new ones.
  keep_tray_ui(nullptr);

  live::load_kept_words(*application.handle());
  start_live_transform_if_remembered(application);
  // Live transform remembered as on but refused at start (the input source not chosen yet, the
  // input-method service not up or not knowing us) starts once that changes, without a click.
  application.handle()->platform().watch_trust(
      [weak = std::weak_ptr<live::App>(application.handle())] {
        const live::AppHandle app = weak.lock();
        if (!app || app->live_mode().is_enabled() || !live::config_enabled(*app)) return;
        if (!app->platform().queries().accessibility_trusted()) return;
        if (app->live_mode().start(app)) refresh_menu_marks();
      });
  const bool login_item = login_item_on(application);
  auto* live_mode = application.state<live::LiveMode>();
  const bool live_on = live_mode != nullptr && live_mode->is_enabled();

  auto ui = std::make_unique<TrayUi>();
  ui->application = &application;
  auto menu = application.make_tray_menu(
      {
          {std::string(MENU_SHOW), i18n::tr("Show")},
          {std::string(MENU_LIVE_TRANSFORM), i18n::tr("Live transform"), true, live_on},
          {std::string(MENU_LAUNCH_AT_LOGIN), i18n::tr("Launch at login"), true, login_item},
          {std::string(MENU_QUIT), i18n::tr("Quit")},
      },
      [&application](const std::string& id) { on_menu_event(application, id); });
  if (!menu) return util::Error{menu.error()};
  ui->menu = std::move(*menu);
  // The page's switch may have changed live mode since the last look: refresh before showing.
  ui->menu->set_before_show(refresh_menu_marks);

  auto tray = application.make_tray(default_tray_icon(), ui->menu,
                                    [&application] { on_tray_activate(application); });
  if (!tray) return util::Error{tray.error()};
  ui->tray = std::move(*tray);

  auto shortcuts = application.make_global_shortcuts(
      [&application](const shell::hotkey::Shortcut& shortcut, shell::hotkey::ShortcutState state) {
        on_shortcut(application, shortcut, state);
      });
  if (!shortcuts) return util::Error{shortcuts.error()};
  ui->shortcuts = std::move(*shortcuts);
  if (auto registered = ui->shortcuts->register_shortcut(shell::hotkey::panel_shortcut());
      !registered) {
    return registered;
  }

  keep_tray_ui(std::move(ui));
  return {};
}

}  // namespace imlovar::app
