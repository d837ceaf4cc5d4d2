#include "harness.hpp"

#include <cstdlib>

#include "app/menu.hpp"
#include "shell/macos/native/app.hpp"
#include "sim/simulator.hpp"

namespace imlovar::test {

int run_scenario(const Scenario& scenario) {
  app::Startup startup = app::default_startup();
  if (scenario.setup) startup.setup = scenario.setup;
  auto own_callback = startup.on_run_event;
  startup.on_run_event = [&, own_callback](shell::Application& application, shell::RunEvent event) {
    own_callback(application, event);
    if (event != shell::RunEvent::Ready) return;
    // Run from the loop, not from inside start-up, so the body sees a running application.
    shell::macos::native::post_to_main([&scenario, &application] {
      if (scenario.body) scenario.body(application);
      if (scenario.exit_after) application.exit(0);
    });
  };
  return app::start(startup);
}

int run_scenario(const std::function<void(shell::Application&)>& body) {
  return run_scenario(Scenario{.body = body});
}

bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  return appkit::pump(done, limit);
}

void drain() {
  bool reached = false;
  shell::macos::native::post_to_main([&reached] { reached = true; });
  wait_until([&reached] { return reached; });
}

MacShellTest::MacShellTest() {
  standin::reset();
  appkit::reset();
  // The login item starts this very test program, which exists.
  appkit::set_executable_path("/proc/self/exe");
  if (const char* home = std::getenv("HOME")) old_home_ = home;
  std::string pattern = (std::filesystem::temp_directory_path() / "imlovar-mac-XXXXXX").string();
  home_ = mkdtemp(pattern.data());
  setenv("HOME", home_.c_str(), 1);
}

MacShellTest::~MacShellTest() {
  // What the setup hook installed outlives the application: the menu-bar item and the hot key.
  app::keep_tray_ui(nullptr);
  if (old_home_) {
    setenv("HOME", old_home_->c_str(), 1);
  } else {
    unsetenv("HOME");
  }
  std::error_code ignored;
  std::filesystem::remove_all(home_, ignored);
}

std::filesystem::path MacShellTest::settings_file() const {
  return home_ / "Library" / "Application Support" / "uz.imlovar.desktop" / "live-transform.json";
}

nlohmann::json MacShellTest::invoke(const std::string& command, nlohmann::json args,
                                    std::size_t panel) {
  const appkit::MessageSender own_page{{"imlovar-app", "localhost", 0}, true};
  const std::string reply = appkit::post_message(
      panel, own_page, nlohmann::json({{"command", command}, {"args", args}}).dump());
  return nlohmann::json::parse(reply, nullptr, false);
}

}  // namespace imlovar::test
