// The program (src/app, unchanged) on the macOS shell, against the simulated AppKit, WebKit and
// Carbon: start-up order, the menu-bar item and its menu, the hot key, the panel and its page
// bridge, single instance, re-opening, signals and start-up failures.
#include <Carbon/Carbon.h>

#include <asio/co_spawn.hpp>
#include <asio/use_future.hpp>
#include <fstream>
#include <future>
#include <thread>

#include "app/menu.hpp"
#include "app/panel.hpp"
#include "app/setup.hpp"
#include "harness.hpp"
#include "live/bridge.hpp"
#include "live/controller.hpp"
#include "page_contract.hpp"
#include "shell/default_icon.hpp"
#include "shell/page_bridge.hpp"
#include "sim/simulator.hpp"

namespace imlovar::test {
namespace {

using shell::macos::ButtonPhase;
using shell::macos::MouseButton;
using shell::macos::Rect;

constexpr std::uint32_t OPTION_SHIFT = optionKey | shiftKey;
constexpr const char* ACCESSIBILITY_URL =
    "x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension?Privacy_Accessibility";

class MacApp : public MacShellTest {};

appkit::PanelView panel() {
  const auto panels = appkit::panels();
  EXPECT_EQ(panels.size(), 1u);
  return panels.empty() ? appkit::PanelView{} : panels.front();
}

std::vector<std::string> labels(const appkit::MenuView& menu) {
  std::vector<std::string> out;
  for (const auto& entry : menu.entries) out.push_back(entry.label);
  return out;
}

appkit::MenuView tray_menu() {
  const auto menus = appkit::menus();
  EXPECT_EQ(menus.size(), 1u);
  return menus.empty() ? appkit::MenuView{} : menus.front();
}

bool marked(std::size_t index) { return tray_menu().entries.at(index).checked; }

void left_click() {
  appkit::click_status_item(0, {MouseButton::Left, ButtonPhase::Down});
  appkit::click_status_item(0, {MouseButton::Left, ButtonPhase::Up});
}

bool right_click_and_choose(std::size_t item) {
  appkit::click_status_item(0, {MouseButton::Right, ButtonPhase::Down});
  return appkit::choose_menu_item(item);
}

TEST_F(MacApp, ThePanelExistsHiddenBeforeTheSetupHookAndThePageIsServedAfterIt) {
  std::vector<std::string> steps;
  Scenario scenario;
  scenario.setup = [&](shell::Application& application) -> util::Status {
    shell::Window* window = application.window("main");
    steps.push_back(window != nullptr && window->is_visible() == false ? "panel hidden"
                                                                       : "no panel");
    // A call the page makes now waits: the setup hook has not answered yet.
    steps.push_back(appkit::panels().at(0).url);
    auto status = app::setup(application);
    steps.push_back("setup");
    return status;
  };
  scenario.body = [&](shell::Application&) { steps.push_back("ready"); };
  EXPECT_EQ(run_scenario(scenario), 0);
  EXPECT_EQ(steps, (std::vector<std::string>{"panel hidden", "imlovar-app://localhost/index.html",
                                             "setup", "ready"}));

  const appkit::PanelView view = panel();
  EXPECT_EQ(view.spec.title, "Imlovar");
  EXPECT_EQ(view.spec.frame, (Rect{510, 377, 420, 200}));  // centred on the default screen
  EXPECT_FALSE(view.spec.resizable);
  EXPECT_TRUE(view.spec.floating);
  EXPECT_EQ(view.spec.bridge_script, shell::bridge_script("main"));
  EXPECT_EQ(view.spec.message_handler, "imlovar");
  EXPECT_EQ(view.spec.one_way_handler, "imlovar_send");
  EXPECT_EQ(view.spec.scheme, "imlovar-app");
  EXPECT_FALSE(view.visible);

  // What the setup hook installed: the item with the default icon, the menu, the hot key.
  const auto items = appkit::status_items();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].icon.width, 32);
  EXPECT_EQ(items[0].icon.height, 32);
  const auto pixels = shell::default_icon_rgba();
  EXPECT_EQ(items[0].icon.rgba, std::vector<std::uint8_t>(pixels.begin(), pixels.end()));
  const appkit::MenuView menu = tray_menu();
  EXPECT_EQ(labels(menu),
            (std::vector<std::string>{"Show", "Live transform", "Launch at login", "Quit"}));
  EXPECT_EQ(menu.entries[0].check, false);
  EXPECT_EQ(menu.entries[1].check, true);
  EXPECT_EQ(menu.entries[2].check, true);
  EXPECT_EQ(menu.entries[3].check, false);
}

TEST_F(MacApp, WithoutAScreenThePanelSitsAtTheOrigin) {
  appkit::set_main_screen(std::nullopt);
  run_scenario([](shell::Application&) {});
  EXPECT_EQ(panel().spec.frame, (Rect{0, 0, 420, 200}));
}

TEST_F(MacApp, ALeftClickTogglesThePanelAndARightClickOpensTheMenu) {
  run_scenario([](shell::Application&) {
    appkit::click_status_item(0, {MouseButton::Left, ButtonPhase::Down});
    EXPECT_FALSE(panel().visible);  // the press alone does nothing
    appkit::click_status_item(0, {MouseButton::Left, ButtonPhase::Up});
    EXPECT_TRUE(panel().visible);
    EXPECT_TRUE(panel().key);
    EXPECT_TRUE(appkit::app_active());
    left_click();
    EXPECT_FALSE(panel().visible);

    appkit::click_status_item(0, {MouseButton::Right, ButtonPhase::Down});
    EXPECT_TRUE(tray_menu().open);
    EXPECT_FALSE(panel().visible);
    EXPECT_EQ(appkit::status_items()[0].menus_opened, 1);
    EXPECT_TRUE(appkit::choose_menu_item(0));  // Show
    EXPECT_TRUE(panel().visible);
    EXPECT_TRUE(panel().key);
    // Control-click is the Mac's right click.
    appkit::click_status_item(0, {MouseButton::Left, ButtonPhase::Down, true});
    appkit::click_status_item(0, {MouseButton::Left, ButtonPhase::Up, true});
    EXPECT_EQ(appkit::status_items()[0].menus_opened, 2);
    EXPECT_TRUE(panel().visible);
  });
}

TEST_F(MacApp, ThePanelShortcutTogglesOncePerPress) {
  run_scenario([](shell::Application&) {
    const auto keys = appkit::hot_keys();
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].key_code, std::uint32_t{kVK_ANSI_A});
    EXPECT_EQ(keys[0].modifiers, OPTION_SHIFT);
    ASSERT_TRUE(appkit::press_hot_key(kVK_ANSI_A, OPTION_SHIFT, true));
    EXPECT_TRUE(panel().visible);
    EXPECT_TRUE(panel().key);
    ASSERT_TRUE(appkit::press_hot_key(kVK_ANSI_A, OPTION_SHIFT, false));
    EXPECT_TRUE(panel().visible);  // the release does nothing
    ASSERT_TRUE(appkit::press_hot_key(kVK_ANSI_A, OPTION_SHIFT, true));
    EXPECT_FALSE(panel().visible);
  });
}

TEST_F(MacApp, ATakenShortcutStopsTheStart) {
  appkit::take_hot_key(kVK_ANSI_A, OPTION_SHIFT);
  ::testing::internal::CaptureStderr();
  const int status = run_scenario([](shell::Application&) { ADD_FAILURE() << "started"; });
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Failed to setup app: cannot register the shortcut Alt+Shift+<AC01>: another "
            "program holds it\n");
  EXPECT_EQ(status, app::SETUP_FAILURE_STATUS);
}

TEST_F(MacApp, AppKitThatCannotStartStopsTheStartWith101) {
  appkit::fail_app_start(true);
  ::testing::internal::CaptureStderr();
  const int status = run_scenario([](shell::Application&) { ADD_FAILURE() << "started"; });
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "error while building Imlovar desktop: failed to start AppKit\n");
  EXPECT_EQ(status, app::STARTUP_FAILURE_STATUS);
  EXPECT_TRUE(appkit::panels().empty());
}

TEST_F(MacApp, LosingTheKeyWindowHidesThePanel) {
  run_scenario([](shell::Application& application) {
    app::toggle_panel(*application.window("main"));
    ASSERT_TRUE(panel().key);
    appkit::click_elsewhere(0);
    EXPECT_TRUE(wait_until([] { return !panel().visible; }));
    // The next click shows it again, in front and focused.
    left_click();
    EXPECT_TRUE(panel().visible);
    EXPECT_TRUE(panel().key);
  });
}

TEST_F(MacApp, OpeningTheApplicationAgainShowsAndFocusesThePanel) {
  run_scenario([](shell::Application&) {
    appkit::reopen_from_finder();
    EXPECT_TRUE(wait_until([] { return panel().visible && panel().key; }));
    appkit::click_elsewhere(0);
    ASSERT_TRUE(wait_until([] { return !panel().visible; }));
    // A second process of the same bundle asks across processes.
    EXPECT_TRUE(appkit::send_reopen_request("uz.imlovar.desktop"));
    EXPECT_TRUE(wait_until([] { return panel().visible && panel().key; }));
  });
}

TEST_F(MacApp, ASecondInstanceHandsOverToTheFirstAndExitsZero) {
  const int own = static_cast<int>(getpid());
  appkit::set_running_instances({{own - 1, 1000.0}, {own, 2000.0}});
  ::testing::internal::CaptureStderr();
  const int status = run_scenario([](shell::Application&) { ADD_FAILURE() << "started"; });
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(appkit::reopen_requests(), std::vector<std::string>{"uz.imlovar.desktop"});
  EXPECT_TRUE(appkit::panels().empty());
  EXPECT_TRUE(appkit::hot_keys().empty());
}

TEST_F(MacApp, AnInstanceLaunchedLaterDoesNotStopTheFirst) {
  const int own = static_cast<int>(getpid());
  appkit::set_running_instances({{own, 1000.0}, {own + 1, 2000.0}});
  EXPECT_EQ(run_scenario([](shell::Application&) {}), 0);
  EXPECT_TRUE(appkit::reopen_requests().empty());
  EXPECT_EQ(appkit::panels().size(), 1u);
}

TEST_F(MacApp, ATerminationSignalEndsTheLoopWithZero) {
  Scenario scenario;
  scenario.exit_after = false;
  scenario.body = [](shell::Application&) { EXPECT_TRUE(appkit::send_termination_signal()); };
  EXPECT_EQ(run_scenario(scenario), 0);
  EXPECT_FALSE(appkit::loop_running());
  EXPECT_FALSE(appkit::send_termination_signal());  // the handler went with the loop
}

TEST_F(MacApp, QuitEndsWithZeroAlsoWhileLiveTransformIsOn) {
  Scenario scenario;
  scenario.exit_after = false;
  scenario.body = [](shell::Application& application) {
    ASSERT_TRUE(right_click_and_choose(1));  // Live transform
    ASSERT_TRUE(application.handle()->live_mode().is_enabled());
    EXPECT_TRUE(right_click_and_choose(3));  // Quit
  };
  EXPECT_EQ(run_scenario(scenario), 0);
  EXPECT_FALSE(appkit::loop_running());
}

TEST_F(MacApp, TheSystemEndingTheApplicationClosesItsHandle) {
  Scenario scenario;
  scenario.exit_after = false;
  scenario.body = [](shell::Application& application) {
    const live::AppHandle handle = application.handle();
    appkit::terminate_by_system();
    EXPECT_FALSE(handle->emit("test://event", "{}"));
  };
  EXPECT_EQ(run_scenario(scenario), 0);
}

TEST_F(MacApp, TheMenusChecksStayTruthful) {
  run_scenario([&](shell::Application& application) {
    EXPECT_FALSE(marked(1));
    EXPECT_FALSE(marked(2));
    // Live transform without the Accessibility permission: stays off, the settings say off and
    // System Settings opens; the mark the click flipped is set back.
    standin::set_trusted(false);
    ASSERT_TRUE(right_click_and_choose(1));
    EXPECT_FALSE(application.handle()->live_mode().is_enabled());
    EXPECT_FALSE(marked(1));
    EXPECT_EQ(standin::opened_urls(), std::vector<std::string>{ACCESSIBILITY_URL});
    std::ifstream settings(settings_file());
    EXPECT_EQ(nlohmann::json::parse(settings, nullptr, false),
              nlohmann::json({{"enabled", false}}));

    standin::set_trusted(true);
    ASSERT_TRUE(right_click_and_choose(1));
    EXPECT_TRUE(application.handle()->live_mode().is_enabled());
    EXPECT_TRUE(marked(1));
    // The page's switch turns it off; the menu shows it the next time it opens.
    EXPECT_EQ(invoke("set_live_transform", {{"on", false}}), nlohmann::json({{"ok", false}}));
    appkit::click_status_item(0, {MouseButton::Right, ButtonPhase::Down});
    EXPECT_FALSE(marked(1));

    // Launch at login through SMAppService, on and off; a failing service leaves the mark true.
    ASSERT_TRUE(appkit::choose_menu_item(2));
    EXPECT_EQ(appkit::app_service_status(), appkit::AppServiceStatus::Enabled);
    EXPECT_TRUE(marked(2));
    ASSERT_TRUE(right_click_and_choose(2));
    EXPECT_EQ(appkit::app_service_status(), appkit::AppServiceStatus::NotRegistered);
    EXPECT_FALSE(marked(2));
    appkit::fail_app_service("Operation not permitted");
    ASSERT_TRUE(right_click_and_choose(2));
    EXPECT_FALSE(marked(2));
    // Changed behind the menu's back (System Settings): the menu shows it when it opens.
    appkit::set_app_service(true, appkit::AppServiceStatus::RequiresApproval);
    appkit::click_status_item(0, {MouseButton::Right, ButtonPhase::Down});
    EXPECT_TRUE(marked(2));
  });
}

TEST_F(MacApp, TheLoginItemIsMarkedAtStartWhenItIsOn) {
  appkit::set_app_service(true, appkit::AppServiceStatus::Enabled);
  run_scenario([](shell::Application&) { EXPECT_TRUE(marked(2)); });
}

TEST_F(MacApp, WithoutTheAppServiceLaunchAtLoginWritesALaunchAgent) {
  appkit::set_app_service(false);
  run_scenario([&](shell::Application&) {
    ASSERT_TRUE(right_click_and_choose(2));
    EXPECT_TRUE(marked(2));
    const auto plist = home() / "Library" / "LaunchAgents" / "Imlovar.plist";
    std::ifstream file(plist);
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    EXPECT_NE(
        text.find("<string>" + std::filesystem::canonical("/proc/self/exe").string() + "</string>"),
        std::string::npos)
        << text;
    ASSERT_TRUE(right_click_and_choose(2));
    EXPECT_FALSE(std::filesystem::exists(plist));
    EXPECT_FALSE(marked(2));
  });
}

TEST_F(MacApp, LiveTransformComesBackOnAtStartOnlyWithThePermission) {
  std::filesystem::create_directories(settings_file().parent_path());
  std::ofstream(settings_file()) << R"({"enabled":true})";
  standin::set_trusted(false);
  run_scenario([](shell::Application& application) {
    EXPECT_FALSE(application.handle()->live_mode().is_enabled());
    EXPECT_FALSE(marked(1));
    EXPECT_EQ(invoke("live_transform_enabled"), nlohmann::json({{"ok", false}}));
  });
  EXPECT_TRUE(standin::opened_urls().empty());
  appkit::reset();
  standin::set_trusted(true);
  run_scenario([](shell::Application& application) {
    EXPECT_TRUE(application.handle()->live_mode().is_enabled());
    EXPECT_TRUE(marked(1));
    EXPECT_EQ(invoke("live_transform_enabled"), nlohmann::json({{"ok", true}}));
  });
}

TEST_F(MacApp, ThePageIsAnsweredOnlyFromItsOwnOriginAndTopFrame) {
  run_scenario([&](shell::Application&) {
    const std::string call = R"({"command":"live_transform_enabled","args":null})";
    const auto answer = [&](const appkit::MessageSender& sender, std::optional<std::string> body) {
      return nlohmann::json::parse(appkit::post_message(0, sender, std::move(body)));
    };
    const nlohmann::json refused = {
        {"error", "calls are accepted only from the application's own page"}};
    EXPECT_EQ(answer({{"imlovar-app", "localhost", 0}, true}, call),
              nlohmann::json({{"ok", false}}));
    EXPECT_EQ(answer({{"imlovar-app", "localhost", 0}, false}, call), refused);
    EXPECT_EQ(answer({{"http", "localhost", 1420}, true}, call), refused);
    EXPECT_EQ(answer({{"imlovar-app", "localhost.evil.example", 0}, true}, call), refused);
    EXPECT_EQ(answer({{"", "", 0}, true}, call), refused);
    EXPECT_EQ(answer({{"imlovar-app", "localhost", 0}, true}, std::nullopt),
              nlohmann::json({{"error", "malformed call"}}));
    EXPECT_EQ(answer({{"imlovar-app", "localhost", 0}, true}, "[1]"),
              nlohmann::json({{"error", "malformed call"}}));
    EXPECT_EQ(invoke("set_live_transform", {{"on", "true"}}),
              nlohmann::json({{"error",
                               "invalid args `on` for command `set_live_transform`: expected a "
                               "boolean"}}));
    EXPECT_EQ(invoke("transliterate", {{"text", "x"}}),
              nlohmann::json({{"error", "command transliterate not found"}}));
    EXPECT_FALSE(std::filesystem::exists(settings_file()));

    // One-way calls act and answer nothing; from elsewhere they do nothing.
    const std::string off = R"({"command":"set_live_transform","args":{"on":false}})";
    EXPECT_EQ(appkit::post_message(0, {{"http", "example.com", 0}, true}, off, true), "");
    EXPECT_FALSE(std::filesystem::exists(settings_file()));
    EXPECT_EQ(appkit::post_message(0, {{"imlovar-app", "localhost", 0}, true}, off, true), "");
    EXPECT_TRUE(std::filesystem::exists(settings_file()));
  });
}

TEST_F(MacApp, ThePageMayHideItsWindowButNotCloseIt) {
  run_scenario([](shell::Application& application) {
    app::toggle_panel(*application.window("main"));
    namespace op = page_contract::shell_operation;
    EXPECT_EQ(invoke(std::string(op::WINDOW_IS_VISIBLE)), nlohmann::json({{"ok", true}}));
    EXPECT_EQ(invoke(std::string(op::WINDOW_HIDE)), nlohmann::json({{"ok", nullptr}}));
    EXPECT_FALSE(panel().visible);
    EXPECT_EQ(invoke("window.close"),
              nlohmann::json({{"error", "window.close not allowed on window \"main\""}}));
    EXPECT_NE(application.window("main"), nullptr);
    EXPECT_EQ(invoke(std::string(op::APP_IDENTIFIER)),
              nlohmann::json({{"ok", "uz.imlovar.desktop"}}));
  });
}

TEST_F(MacApp, HostEventsReachThePageAsArgumentsOfOneFunction) {
  run_scenario([](shell::Application& application) {
    const live::AppHandle& handle = application.handle();
    std::thread sender([&] {
      for (int n = 0; n < 20; ++n) {
        EXPECT_TRUE(handle->emit("test://event", nlohmann::json({{"n", n}}).dump()));
      }
    });
    sender.join();
    const std::string sly = "\");window.pwned=1;//`${window.pwned=2}`</script>";
    EXPECT_TRUE(handle->emit("test://text", nlohmann::json({{"s", sly}}).dump()));
    EXPECT_TRUE(handle->emit("test://bytes", std::string("{\"s\":\"\xC3\"}")));
    ASSERT_TRUE(wait_until([] { return panel().dispatched.size() == 22; }));
    const auto dispatched = panel().dispatched;
    for (int n = 0; n < 20; ++n) {
      EXPECT_EQ(dispatched[n],
                std::pair(std::string("test://event"), nlohmann::json({{"n", n}}).dump()));
    }
    EXPECT_EQ(dispatched[20].second, nlohmann::json({{"s", sly}}).dump());
    EXPECT_EQ(dispatched[21].second, "{\"s\":\"\xEF\xBF\xBD\"}");  // mended, never dropped
    EXPECT_EQ(panel().dispatch_body, shell::DISPATCH_FUNCTION_BODY);
  });
}

// The word's whole round trip on this shell: the event to the page, the page's answer as a call.
TEST_F(MacApp, AWordGoesToThePageAndItsAnswerComesBack) {
  run_scenario([](shell::Application& application) {
    const live::AppHandle& handle = application.handle();
    auto future = asio::co_spawn(handle->runtime(), handle->bridge().transform(handle, "shahar"),
                                 asio::use_future);
    ASSERT_TRUE(wait_until([] { return !panel().dispatched.empty(); }));
    const auto [event, payload] = panel().dispatched.front();
    EXPECT_EQ(event, live::TRANSFORM_REQUEST_EVENT);
    const auto request = nlohmann::json::parse(payload);
    EXPECT_EQ(request["word"], "shahar");
    const std::string answer =
        nlohmann::json({{"command", "submit_transform"},
                        {"args", {{"id", request["id"]}, {"output", "şahar"}}}})
            .dump();
    EXPECT_EQ(appkit::post_message(0, {{"imlovar-app", "localhost", 0}, true}, answer, true), "");
    ASSERT_TRUE(wait_until([&] { return future.wait_for(0s) == std::future_status::ready; }));
    EXPECT_EQ(future.get(), std::optional<std::string>("şahar"));
  });
}

TEST_F(MacApp, NavigationElsewhereIsRefusedAndAForeignPageGetsNoEvents) {
  run_scenario([](shell::Application& application) {
    EXPECT_FALSE(appkit::navigate(0, "http://127.0.0.1:9/"));
    EXPECT_FALSE(appkit::navigate(0, "imlovar-app://localhost/index.html", true));
    EXPECT_EQ(panel().url, "imlovar-app://localhost/index.html");
    EXPECT_TRUE(appkit::navigate(0, "about:blank"));
    // A blank document is not the page: no events for it.
    EXPECT_TRUE(application.handle()->emit("test://event", "{}"));
    drain();
    EXPECT_TRUE(appkit::navigate(0, "imlovar-app://localhost/index.html"));
    EXPECT_TRUE(application.handle()->emit("test://event", "{\"n\":1}"));
    ASSERT_TRUE(wait_until([] { return !panel().dispatched.empty(); }));
    EXPECT_EQ(panel().dispatched,
              (std::vector<std::pair<std::string, std::string>>{{"test://event", "{\"n\":1}"}}));
  });
}

TEST_F(MacApp, TheSchemeHandlerServesThePageOnly) {
  run_scenario([](shell::Application&) {
    const auto page = appkit::request(0, "imlovar-app://localhost/index.html");
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.mime_type, "text/html");
    EXPECT_NE(page.body.find("<div id=\"root\"></div>"), std::string::npos);
    EXPECT_EQ(appkit::request(0, "imlovar-app://localhost/missing.js").status, 404);
  });
}

TEST_F(MacApp, ACloseRequestClosesThePanelAndTheTriggersThenDoNothing) {
  std::vector<shell::WindowEvent> events;
  run_scenario([&](shell::Application& application) {
    app::toggle_panel(*application.window("main"));
    application.window("main")->request_close();
    EXPECT_EQ(application.window("main"), nullptr);
    EXPECT_TRUE(panel().closed);
    EXPECT_FALSE(panel().visible);
    left_click();
    ASSERT_TRUE(appkit::press_hot_key(kVK_ANSI_A, OPTION_SHIFT, true));
    app::show_panel(application);
    appkit::reopen_from_finder();
    drain();
    EXPECT_FALSE(panel().visible);
    // Nobody answers any more: no event reaches the closed panel.
    EXPECT_TRUE(application.handle()->emit("test://event", "{}"));
    drain();
    EXPECT_TRUE(panel().dispatched.empty());
  });
}

}  // namespace
}  // namespace imlovar::test
