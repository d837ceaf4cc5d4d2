#include "app/commands.hpp"

#include "app/menu.hpp"
#include "live/bridge.hpp"
#include "live/controller.hpp"
#include "page_contract.hpp"

namespace imlovar::app {

shell::CommandTable command_table() {
  namespace command = page_contract::command;
  shell::CommandTable table;
  table.add(std::string(command::LIVE_TRANSFORM_ENABLED),
            [](const live::AppHandle& app, const shell::CommandArgs&) -> shell::CommandResult {
              return live::live_transform_enabled(app->live_mode());
            });
  table.add(std::string(command::LIVE_TRANSFORM_REMEMBERED),
            [](const live::AppHandle& app, const shell::CommandArgs&) -> shell::CommandResult {
              return live::live_transform_remembered(app->live_mode());
            });
  // What the panel shows after a refused switch: what this platform needs to run live transform.
  table.add(std::string(command::LIVE_TRANSFORM_HINT),
            [](const live::AppHandle& app, const shell::CommandArgs&) -> shell::CommandResult {
              return std::string(app->platform().permission_hint());
            });
  table.add(std::string(command::SET_LIVE_TRANSFORM),
            [](const live::AppHandle& app, const shell::CommandArgs& args) -> shell::CommandResult {
              auto on = args.boolean(command::set_live_transform::ON);
              if (!on) return util::Error{on.error()};
              bool result = live::set_live_transform(app, *on);
              // The tray menu shows the same state; keep its mark true for hosts that never
              // re-read it.
              refresh_menu_marks();
              return result;
            });
  table.add(std::string(command::SUBMIT_TRANSFORM),
            [](const live::AppHandle& app, const shell::CommandArgs& args) -> shell::CommandResult {
              auto id = args.unsigned64(command::submit_transform::ID);
              if (!id) return util::Error{id.error()};
              auto output = args.string(command::submit_transform::OUTPUT);
              if (!output) return util::Error{output.error()};
              live::submit_transform(app->bridge(), *id, std::move(*output));
              return nlohmann::json();
            });
  return table;
}

}  // namespace imlovar::app
