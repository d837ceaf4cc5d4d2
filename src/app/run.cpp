#include "app/run.hpp"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/commands.hpp"
#include "app/panel.hpp"
#include "app/setup.hpp"
#include "i18n/translate.hpp"
#include "live/bridge.hpp"
#include "live/controller.hpp"
#include "live/platform.hpp"
#include "platform/factory.hpp"
#include "shell/login_item/login_item.hpp"

namespace imlovar::app {
namespace {

void register_login_item(shell::Builder& builder, const std::string& product_name) {
  // Named after the product, starting this very executable; the menu turns it on and off.
  if (auto executable = shell::login_item::current_executable()) {
    builder.manage(shell::login_item::make_login_item(product_name, *executable));
  }
}

// On the way out: the tap stops, a replacement in progress ends whole, and what posting changed
// in the keyboard's setup is undone. Nothing else is saved at exit.
void let_go_of_the_keyboard(live::App& app) {
  app.live_mode().stop();
  app.platform().poster().close();
}

}  // namespace

Startup default_startup() {
  return {
      .make_config = shell::make_config,
      .make_platform = platform::make_platform,
      .setup = app::setup,
      .on_run_event = on_run_event,
  };
}

int start(const Startup& startup) {
  i18n::start_translations(shell::desktop_locale());
  shell::prepare_process();
  // The configuration is a constant of the build; it is made first so that the login item can
  // be named after the product.
  auto config = startup.make_config();
  if (!config) {
    std::cerr << "error while configuring Imlovar desktop: " << config.error() << std::endl;
    return STARTUP_FAILURE_STATUS;
  }
  shell::Builder builder;
  register_login_item(builder, config->identity.product_name);
  builder.manage(std::make_unique<live::TransformBridge>());
  builder.manage(std::make_unique<live::LiveMode>());
  builder.platform(startup.make_platform());
  builder.commands(command_table());
  builder.setup(startup.setup);
  builder.on_window_event(on_window_event);

  auto built = builder.build(std::move(*config));
  if (!built) {
    std::cerr << "error while building Imlovar desktop: " << built.error() << std::endl;
    return STARTUP_FAILURE_STATUS;
  }
  auto& application = *built;
  auto status = application->run(startup.on_run_event);
  let_go_of_the_keyboard(*application->handle());
  if (!status) {
    std::cerr << "error while building Imlovar desktop: " << status.error() << std::endl;
    return STARTUP_FAILURE_STATUS;
  }
  return *status;
}

void run() {
  const int status = start(default_startup());
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace imlovar::app
