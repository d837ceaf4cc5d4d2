// Starts the application with one start-up step made to fail, so tests can watch the process's
// exit status and its standard error.
//   startup_probe config-fails | setup-fails
#include <string_view>

#include "app/run.hpp"

int main(int argc, char** argv) {
  using namespace imlovar;
  app::Startup startup = app::default_startup();
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode == "config-fails") {
    startup.make_config = [] {
      auto config = shell::make_config();
      config->identity.version = "0.2";
      return shell::check_config(std::move(*config));
    };
  } else if (mode == "setup-fails") {
    startup.setup = [](shell::Application&) -> util::Status { return util::Error{"no tray here"}; };
  } else {
    return 2;
  }
  return app::start(startup);
}
