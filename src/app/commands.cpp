#include "app/commands.hpp"

#include "app/menu.hpp"
#include "i18n/translate.hpp"
#include "live/bridge.hpp"
#include "live/controller.hpp"
#include "live/settings.hpp"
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
              return i18n::tr(app->platform().permission_hint());
            });
  // A step the panel offers as a button beside the hint (its label; empty: none), and that
  // step, run on the user's click only. Answers whether it was started.
  table.add(std::string(command::LIVE_TRANSFORM_SETUP_STEP),
            [](const live::AppHandle& app, const shell::CommandArgs&) -> shell::CommandResult {
              return i18n::tr(app->platform().setup_step_label());
            });
  table.add(std::string(command::RUN_LIVE_TRANSFORM_SETUP_STEP),
            [](const live::AppHandle& app, const shell::CommandArgs&) -> shell::CommandResult {
              return app->platform().run_setup_step();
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
  // The word guard's switch: the page applies it, the host remembers it.
  table.add(std::string(command::WORD_GUARD_ENABLED),
            [](const live::AppHandle& app, const shell::CommandArgs&) -> shell::CommandResult {
              return live::word_guard_enabled(*app);
            });
  // Answers whether the choice was stored, so that the next start follows it.
  table.add(std::string(command::SET_WORD_GUARD),
            [](const live::AppHandle& app, const shell::CommandArgs& args) -> shell::CommandResult {
              auto on = args.boolean(command::set_word_guard::ON);
              if (!on) return util::Error{on.error()};
              return live::save_word_guard(*app, *on);
            });
  // The words kept as written, oldest first, for the panel's list.
  table.add(std::string(command::KEPT_WORDS),
            [](const live::AppHandle& app, const shell::CommandArgs&) -> shell::CommandResult {
              return app->live_mode().kept_words().words();
            });
  // The panel's button: the word is converted again from now on. Answers the list as it is
  // afterwards, so that the page shows what the host holds.
  table.add(std::string(command::FORGET_KEPT_WORD),
            [](const live::AppHandle& app, const shell::CommandArgs& args) -> shell::CommandResult {
              auto word = args.string(command::forget_kept_word::WORD);
              if (!word) return util::Error{word.error()};
              auto& kept = app->live_mode().kept_words();
              if (kept.remove(*word) && !kept.save()) {
                // Kept it is, then: the list the page shows stays the one the next start reads.
                kept.add(*word);
                return util::Error{"the kept words could not be saved"};
              }
              return kept.words();
            });
  return table;
}

}  // namespace imlovar::app
