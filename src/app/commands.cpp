#include "app/commands.hpp"

#include "app/menu.hpp"
#include "live/bridge.hpp"
#include "live/controller.hpp"

namespace imlovar::app {
namespace {

template <class T>
const shell::CommandError* refusal(const shell::Decoded<T>& decoded) {
  return std::get_if<shell::CommandError>(&decoded);
}

}  // namespace

shell::CommandTable command_table() {
  shell::CommandTable table;
  table.add("live_transform_enabled", [](const live::AppHandle& app, const shell::CommandArgs&) {
    return shell::CommandOutcome{live::live_transform_enabled(app->live_mode())};
  });
  table.add("live_transform_remembered", [](const live::AppHandle& app, const shell::CommandArgs&) {
    return shell::CommandOutcome{live::live_transform_remembered(app->live_mode())};
  });
  table.add("set_live_transform", [](const live::AppHandle& app, const shell::CommandArgs& args) {
    auto on = args.boolean("on");
    if (const auto* error = refusal(on)) return shell::CommandOutcome{*error};
    bool result = live::set_live_transform(app, std::get<bool>(on));
    // The tray menu shows the same state; keep its mark true for hosts that never re-read it.
    refresh_menu_marks();
    return shell::CommandOutcome{result};
  });
  table.add("submit_transform", [](const live::AppHandle& app, const shell::CommandArgs& args) {
    auto id = args.unsigned64("id");
    if (const auto* error = refusal(id)) return shell::CommandOutcome{*error};
    auto output = args.string("output");
    if (const auto* error = refusal(output)) return shell::CommandOutcome{*error};
    live::submit_transform(app->bridge(), std::get<std::uint64_t>(id),
                           std::move(std::get<std::string>(output)));
    return shell::CommandOutcome{nlohmann::json()};
  });
  return table;
}

}  // namespace imlovar::app
