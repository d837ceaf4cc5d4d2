#include "app/commands.hpp"

#include "app/menu.hpp"
#include "live/bridge.hpp"
#include "live/controller.hpp"

namespace imlovar::app {

shell::CommandTable command_table() {
  shell::CommandTable table;
  table.add("live_transform_enabled", [](const live::AppHandle& app, const shell::CommandArgs&) {
    return shell::CommandResult{live::live_transform_enabled(app->live_mode())};
  });
  table.add("live_transform_remembered", [](const live::AppHandle& app, const shell::CommandArgs&) {
    return shell::CommandResult{live::live_transform_remembered(app->live_mode())};
  });
  table.add("set_live_transform", [](const live::AppHandle& app, const shell::CommandArgs& args) {
    auto on = args.boolean("on");
    if (!on) return shell::CommandResult{util::Error{on.error()}};
    bool result = live::set_live_transform(app, *on);
    // The tray menu shows the same state; keep its mark true for hosts that never re-read it.
    refresh_menu_marks();
    return shell::CommandResult{result};
  });
  table.add("submit_transform", [](const live::AppHandle& app, const shell::CommandArgs& args) {
    auto id = args.unsigned64("id");
    if (!id) return shell::CommandResult{util::Error{id.error()}};
    auto output = args.string("output");
    if (!output) return shell::CommandResult{util::Error{output.error()}};
    live::submit_transform(app->bridge(), *id, std::move(*output));
    return shell::CommandResult{nlohmann::json()};
  });
  return table;
}

}  // namespace imlovar::app
