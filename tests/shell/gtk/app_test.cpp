// The application under a real X server and session bus, with the real page in WebKitGTK.
#include <gtest/gtest.h>

#include <asio/co_spawn.hpp>
#include <asio/use_future.hpp>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <thread>

#include "app/panel.hpp"
#include "harness.hpp"
#include "live/bridge.hpp"
#include "live/controller.hpp"
#include "live/live_mode.hpp"
#include "platform/unavailable.hpp"

namespace imlovar::test {
namespace {

shell::gtk::Window& panel(shell::Application& application) { return gtk_window(application); }

// One word through the real round trip: event to the page, the page's responder, the command.
std::optional<std::string> transform(shell::Application& application, std::string word) {
  const live::AppHandle& handle = application.handle();
  auto future = asio::co_spawn(
      handle->runtime(), handle->bridge().transform(handle, std::move(word)), asio::use_future);
  // Generous: on a busy machine the page may be compiling its word lists meanwhile.
  wait_until([&] { return future.wait_for(0s) == std::future_status::ready; }, 60s);
  if (future.wait_for(0s) != std::future_status::ready) return std::nullopt;
  return future.get();
}

struct Launch {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs a program to its end while this application's loop keeps running.
Launch launch(std::vector<const char*> argv, bool without_display = false) {
  GSubprocessLauncher* launcher = g_subprocess_launcher_new(
      GSubprocessFlags(G_SUBPROCESS_FLAGS_STDOUT_PIPE | G_SUBPROCESS_FLAGS_STDERR_PIPE));
  if (without_display) g_subprocess_launcher_unsetenv(launcher, "DISPLAY");
  argv.push_back(nullptr);
  GError* error = nullptr;
  GSubprocess* process = g_subprocess_launcher_spawnv(launcher, argv.data(), &error);
  g_object_unref(launcher);
  Launch result;
  if (process == nullptr) {
    ADD_FAILURE() << error->message;
    g_error_free(error);
    return result;
  }
  struct Done {
    bool finished = false;
    Launch* result;
  } done{false, &result};
  g_subprocess_communicate_utf8_async(
      process, nullptr, nullptr,
      [](GObject* source, GAsyncResult* async, gpointer data) {
        auto* done = static_cast<Done*>(data);
        char* out = nullptr;
        char* err = nullptr;
        if (g_subprocess_communicate_utf8_finish(G_SUBPROCESS(source), async, &out, &err,
                                                 nullptr)) {
          done->result->out = out != nullptr ? out : "";
          done->result->err = err != nullptr ? err : "";
          done->result->status = g_subprocess_get_if_exited(G_SUBPROCESS(source))
                                     ? g_subprocess_get_exit_status(G_SUBPROCESS(source))
                                     : -1;
        }
        g_free(out);
        g_free(err);
        done->finished = true;
      },
      &done);
  EXPECT_TRUE(wait_until([&] { return done.finished; }, 60s));
  g_object_unref(process);
  return result;
}

TEST(Panel, StartsHiddenWithItsPageLoadedAndItsResponderAnswering) {
  int status = run_scenario([](shell::Application& application) {
    shell::gtk::Window& window = panel(application);
    EXPECT_EQ(window.is_visible(), false);
    ASSERT_TRUE(wait_for_page(window.webview()));
    EXPECT_STREQ(webkit_web_view_get_uri(window.webview()), "imlovar-app://localhost/index.html");
    EXPECT_EQ(transform(application, "shahar"), std::optional<std::string>("şahar"));
    EXPECT_EQ(transform(application, "шаҳар"), std::optional<std::string>("şahar"));
    EXPECT_EQ(window.is_visible(), false);
    EXPECT_EQ(application.handle()->bridge().pending_count(), 0u);
  });
  EXPECT_EQ(status, 0);
}

TEST(Panel, TogglePanelShowsFocusesAndHides) {
  run_scenario([](shell::Application& application) {
    shell::gtk::Window& window = panel(application);
    app::toggle_panel(window);
    EXPECT_EQ(window.is_visible(), true);
    EXPECT_TRUE(wait_until([&] { return window.is_focused() == true; }));
    int width = 0;
    int height = 0;
    gtk_window_get_size(window.gtk_window(), &width, &height);
    EXPECT_EQ(width, 420);
    EXPECT_EQ(height, 200);
    EXPECT_FALSE(gtk_window_get_decorated(window.gtk_window()));
    gtk_window_resize(window.gtk_window(), 600, 400);  // not resizable: the size stays
    wait_until([] { return false; }, 300ms);
    gtk_window_get_size(window.gtk_window(), &width, &height);
    EXPECT_EQ(width, 420);
    EXPECT_EQ(height, 200);
    EXPECT_TRUE(gtk_window_get_skip_taskbar_hint(window.gtk_window()));
    EXPECT_STREQ(gtk_window_get_title(window.gtk_window()), "Imlovar");
    // Centred on the 1280×800 screen, and at the same place each time it opens.
    const auto origin = [&] {
      int x = -1;
      int y = -1;
      gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(window.gtk_window())), &x, &y);
      return std::pair(x, y);
    };
    EXPECT_EQ(origin(), std::pair(430, 300));
    app::toggle_panel(window);
    EXPECT_EQ(window.is_visible(), false);
    app::toggle_panel(window);
    EXPECT_EQ(window.is_visible(), true);
    EXPECT_TRUE(wait_until([&] { return window.is_focused() == true; }));
    EXPECT_EQ(origin(), std::pair(430, 300));
  });
}

TEST(Panel, LosingTheKeyboardFocusHidesIt) {
  run_scenario([](shell::Application& application) {
    shell::gtk::Window& window = panel(application);
    app::toggle_panel(window);
    ASSERT_TRUE(wait_until([&] { return window.is_focused() == true; }));
    GtkWidget* other = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_widget_show(other);
    give_focus(other);
    EXPECT_TRUE(wait_until([&] { return window.is_visible() == false; }));
    gtk_widget_destroy(other);
    app::toggle_panel(window);
    EXPECT_TRUE(wait_until([&] { return window.is_focused() == true; }));
  });
}

TEST(Panel, ASecondLaunchShowsAndFocusesItAndExitsZero) {
  run_scenario([](shell::Application& application) {
    shell::gtk::Window& window = panel(application);
    ASSERT_EQ(window.is_visible(), false);
    Launch second = launch({IMLOVAR_EXECUTABLE});
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(second.out, "");
    EXPECT_EQ(second.err, "");
    EXPECT_TRUE(
        wait_until([&] { return window.is_visible() == true && window.is_focused() == true; }));
  });
}

TEST(Panel, ACloseRequestClosesItAndTheTriggersThenDoNothing) {
  run_scenario([](shell::Application& application) {
    shell::gtk::Window& window = panel(application);
    ASSERT_TRUE(wait_for_page(window.webview()));
    app::toggle_panel(window);  // a window manager offers closing only for windows on screen
    window.request_close();
    EXPECT_TRUE(wait_until([&] { return application.window("main") == nullptr; }));
    app::show_panel(application);
    app::on_run_event(application, shell::RunEvent::Reopen);
    EXPECT_EQ(application.window("main"), nullptr);
    // Nobody answers any more; the word times out and is left as it was.
    EXPECT_EQ(transform(application, "shahar"), std::nullopt);
  });
}

TEST(Events, EachEventReachesEveryListenerOnce) {
  run_scenario([](shell::Application& application) {
    WebKitWebView* webview = panel(application).webview();
    ASSERT_TRUE(wait_for_page(webview));
    auto setup = run_in_page(webview, R"JS(
      const host = window.__IMLOVAR__;
      window.seen = { a: [], b: [], twice: 0, gone: 0 };
      const twice = () => { window.seen.twice += 1; };
      host.listen("test://event", (p) => window.seen.a.push(p.n));
      host.listen("test://event", (p) => window.seen.b.push(p.n));
      host.listen("test://event", twice);
      host.listen("test://event", twice);
      const unlisten = host.listen("test://event", () => { window.seen.gone += 1; });
      unlisten();
      host.listen("test://text", (p) => { window.seen.text = p.s; });
      return true;)JS");
    ASSERT_EQ(setup, nlohmann::json({{"ok", true}}));
    // From another thread, as word tasks do.
    std::thread sender([&] {
      for (int n = 0; n < 20; ++n) {
        EXPECT_TRUE(application.handle()->emit("test://event", nlohmann::json({{"n", n}}).dump()));
      }
    });
    sender.join();
    EXPECT_TRUE(application.handle()->emit("test://other", "{\"n\":99}"));
    EXPECT_TRUE(application.handle()->emit("test://event", "not json"));
    // A payload written to break out of a script: it arrives as data and runs nothing.
    const std::string sly = "\");window.pwned=1;//`${window.pwned=2}`</script>";
    EXPECT_TRUE(application.handle()->emit("test://text", nlohmann::json({{"s", sly}}).dump()));
    nlohmann::json expected_numbers = nlohmann::json::array();
    for (int n = 0; n < 20; ++n) expected_numbers.push_back(n);
    nlohmann::json seen;
    wait_until([&] {
      seen = run_in_page(webview, "return window.seen;");
      return seen["ok"]["a"].size() >= 20;
    });
    EXPECT_EQ(seen["ok"]["a"], expected_numbers);
    EXPECT_EQ(seen["ok"]["b"], expected_numbers);
    EXPECT_EQ(seen["ok"]["twice"], 40);
    EXPECT_EQ(seen["ok"]["gone"], 0);
    wait_until([&] {
      seen = run_in_page(webview, "return window.seen;");
      return seen["ok"].contains("text");
    });
    EXPECT_EQ(seen["ok"]["text"], sly);
    EXPECT_EQ(run_in_page(webview, "return window.pwned === undefined;"),
              nlohmann::json({{"ok", true}}));
  });
}

struct PageCase {
  const char* command;
  const char* args;         // a JavaScript expression
  nlohmann::json expected;  // {"ok": value} or {"error": message}
};

TEST(Commands, ArgumentsAreDecodedThroughThePageBridge) {
  const std::vector<PageCase> cases = {
      {"live_transform_enabled", "undefined", {{"ok", false}}},
      {"live_transform_enabled", "{ unrelated: [1, 2] }", {{"ok", false}}},
      {"set_live_transform",
       "{ on: 'true' }",
       {{"error", "invalid args `on` for command `set_live_transform`: expected a boolean"}}},
      {"set_live_transform",
       "{ on: 1 }",
       {{"error", "invalid args `on` for command `set_live_transform`: expected a boolean"}}},
      {"set_live_transform",
       "{}",
       {{"error", "invalid args `on` for command `set_live_transform`: missing required key on"}}},
      {"set_live_transform",
       "[true]",
       {{"error",
         "invalid args for command `set_live_transform`: expected an object of named arguments"}}},
      {"submit_transform",
       "{ id: -1, output: 'x' }",
       {{"error",
         "invalid args `id` for command `submit_transform`: expected an integer from 0 to "
         "18446744073709551615"}}},
      {"submit_transform",
       "{ id: 1.5, output: 'x' }",
       {{"error",
         "invalid args `id` for command `submit_transform`: expected an integer from 0 to "
         "18446744073709551615"}}},
      {"submit_transform",
       "{ id: 2 ** 64, output: 'x' }",
       {{"error",
         "invalid args `id` for command `submit_transform`: expected an integer from 0 to "
         "18446744073709551615"}}},
      {"submit_transform",
       "{ id: '7', output: 'x' }",
       {{"error",
         "invalid args `id` for command `submit_transform`: expected an integer from 0 to "
         "18446744073709551615"}}},
      {"submit_transform",
       "{ output: 'x' }",
       {{"error", "invalid args `id` for command `submit_transform`: missing required key id"}}},
      {"submit_transform",
       "{ id: 3, output: null }",
       {{"error", "invalid args `output` for command `submit_transform`: expected a string"}}},
      {"submit_transform",
       "{ id: 3 }",
       {{"error",
         "invalid args `output` for command `submit_transform`: missing required key output"}}},
      {"submit_transform", "{ id: 3, output: '', extra: true }", {{"ok", nullptr}}},
      {"submit_transform", "{ id: Number.MAX_SAFE_INTEGER, output: 'x' }", {{"ok", nullptr}}},
      {"transliterate", "{ text: 'x' }", {{"error", "command transliterate not found"}}},
      {"kept_words", "undefined", {{"ok", nlohmann::json::array()}}},
      {"forget_kept_word",
       "{}",
       {{"error",
         "invalid args `word` for command `forget_kept_word`: missing required key word"}}},
      {"forget_kept_word",
       "{ word: ['check'] }",
       {{"error", "invalid args `word` for command `forget_kept_word`: expected a string"}}},
      {"forget_kept_word", "{ word: 'check' }", {{"ok", nlohmann::json::array()}}},
      // The live backend of this session (X11) says what it needs.
      {"live_transform_hint",
       "undefined",
       {{"ok", "Live transform needs an X11 session with the RECORD and XTEST extensions."}}},
      // X11 offers no set-up step, and running one does nothing.
      {"live_transform_setup_step", "undefined", {{"ok", ""}}},
      {"run_live_transform_setup_step", "undefined", {{"ok", false}}},
  };
  run_scenario([&](shell::Application& application) {
    WebKitWebView* webview = panel(application).webview();
    ASSERT_TRUE(wait_for_page(webview));
    for (const PageCase& test : cases) {
      EXPECT_EQ(invoke_in_page(webview, test.command, test.args), test.expected)
          << test.command << " " << test.args;
    }
    // None of the refused calls reached live mode or the settings file.
    EXPECT_FALSE(std::filesystem::exists(settings_file()));
    EXPECT_EQ(invoke_in_page(webview, "set_live_transform", "{ on: false, extra: 'ignored' }"),
              nlohmann::json({{"ok", false}}));
    EXPECT_TRUE(std::filesystem::exists(settings_file()));
  });
}

// send() runs the same command table one way: the page gets nothing back, the host still acts.
TEST(Commands, OneWayCallsActWithoutAnAnswer) {
  run_scenario([](shell::Application& application) {
    WebKitWebView* webview = panel(application).webview();
    ASSERT_TRUE(wait_for_page(webview));
    EXPECT_EQ(run_in_page(webview, R"JS(
      const host = window.__IMLOVAR__;
      return [host.send("set_live_transform", { on: "no" }), host.send("no_such_command"),
              host.send("set_live_transform", { get on() { throw new Error("unreadable"); } })];)JS"),
              nlohmann::json({{"ok", {nullptr, nullptr, nullptr}}}));
    // Calls are handled in the order they were made: once the awaited call is answered, the
    // refused one-way calls before it have been handled without touching the settings.
    EXPECT_EQ(invoke_in_page(webview, "live_transform_enabled"), nlohmann::json({{"ok", false}}));
    EXPECT_FALSE(std::filesystem::exists(settings_file()));
    EXPECT_EQ(run_in_page(
                  webview,
                  "return window.__IMLOVAR__.send('set_live_transform', { on: false }) ?? 'none';"),
              nlohmann::json({{"ok", "none"}}));
    EXPECT_TRUE(wait_until([] { return std::filesystem::exists(settings_file()); }));
  });
}

// The kept words are read at start; the panel lists them, and its button makes the host convert
// a word again and rewrite the file.
TEST(Panel, ListsTheKeptWordsAndItsButtonForgetsOne) {
  const auto file = std::filesystem::path(settings_file()).parent_path() / "kept-words.json";
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << R"(["check","English"])";
  run_scenario([&](shell::Application& application) {
    WebKitWebView* webview = panel(application).webview();
    ASSERT_TRUE(wait_for_page(webview));
    const auto shown_words = [&] {
      return run_in_page(webview,
                         "return [...document.querySelectorAll('.kept-text')]"
                         ".map((node) => node.textContent);");
    };
    EXPECT_TRUE(wait_until([&] {
      return shown_words() == nlohmann::json({{"ok", {"check", "English"}}});
    })) << shown_words();
    run_in_page(webview,
                "document.querySelector('button[aria-label=\"Convert CHECK again\"]')?.click();"
                "document.querySelector('button[aria-label=\"Convert check again\"]').click();");
    EXPECT_TRUE(wait_until([&] { return shown_words() == nlohmann::json({{"ok", {"English"}}}); }));
    EXPECT_FALSE(application.handle()->live_mode().kept_words().contains("Check"));
    EXPECT_TRUE(application.handle()->live_mode().kept_words().contains("english"));
    std::ifstream in(file);
    EXPECT_EQ(nlohmann::json::parse(in, nullptr, false), nlohmann::json({"English"}));
  });
  std::filesystem::remove(file);
}

// The word guard's row in the real page: a data attribute of its element.
nlohmann::json guard_attribute(WebKitWebView* webview, std::string_view name) {
  return run_in_page(webview, "return document.querySelector('.guard')?.dataset." +
                                  std::string(name) + " ?? null;");
}

std::filesystem::path word_guard_file() {
  return std::filesystem::path(settings_file()).parent_path() / "word-guard.json";
}

// The guard's switch as the page shows it, flipped by a click: the choice reaches the live
// pipeline at once and is written to its own file.
TEST(WordGuard, TheSwitchIsShownAndFlippingItIsAppliedAndRemembered) {
  run_scenario([](shell::Application& application) {
    WebKitWebView* webview = panel(application).webview();
    ASSERT_TRUE(wait_for_page(webview));
    EXPECT_EQ(run_in_page(webview, R"JS(
      const row = document.querySelector('.guard');
      return [row.querySelector('.guard-label').textContent,
              row.querySelector('button[role=switch]').getAttribute('aria-checked')];)JS"),
              nlohmann::json({{"ok", {"Leave English and Russian words as typed", "true"}}}));
    // Decided by their letters, with or without the dictionaries.
    EXPECT_EQ(transform(application, "which"), std::optional<std::string>("which"));
    EXPECT_EQ(transform(application, "быть"), std::optional<std::string>("быть"));
    EXPECT_EQ(transform(application, "шаҳар"), std::optional<std::string>("şahar"));
    run_in_page(webview, "document.querySelector('.guard-switch').click(); return true;");
    EXPECT_TRUE(wait_until([&] {
      std::ifstream in(word_guard_file());
      return nlohmann::json::parse(in, nullptr, false) == nlohmann::json({{"enabled", false}});
    }));
    // The page shows the switch off once the host has answered, which may come after the file.
    EXPECT_TRUE(wait_until([&] {
      return run_in_page(webview, "return document.querySelector('.guard-switch').ariaChecked;") ==
             nlohmann::json({{"ok", "false"}});
    }));
    EXPECT_EQ(transform(application, "which"), std::optional<std::string>("whiç"));
    EXPECT_EQ(transform(application, "шаҳар"), std::optional<std::string>("şahar"));
    run_in_page(webview, "document.querySelector('.guard-switch').click(); return true;");
    EXPECT_TRUE(wait_until([&] {
      std::ifstream in(word_guard_file());
      return nlohmann::json::parse(in, nullptr, false) == nlohmann::json({{"enabled", true}});
    }));
    EXPECT_EQ(transform(application, "which"), std::optional<std::string>("which"));
  });
  std::filesystem::remove(word_guard_file());
}

// The page asks the host for the remembered choice at start: "off" is followed, and a file that
// is not the setting's gives the default, on.
TEST(WordGuard, ARememberedOffIsFollowedAndACorruptSettingGivesOn) {
  struct Case {
    std::string contents;
    bool on;
  };
  for (const Case& c : std::vector<Case>{{R"({"enabled":false})", false},
                                         {"{\"enabled\":", true},
                                         {R"({"enabled":"no"})", true},
                                         {std::string("\xff\xfe\0", 3), true}}) {
    std::filesystem::create_directories(word_guard_file().parent_path());
    std::ofstream(word_guard_file(), std::ios::binary) << c.contents;
    const int status = run_scenario([&](shell::Application& application) {
      WebKitWebView* webview = panel(application).webview();
      ASSERT_TRUE(wait_for_page(webview));
      const nlohmann::json expected = {{"ok", c.on ? "true" : "false"}};
      EXPECT_TRUE(wait_until(
          [&] {
            return run_in_page(webview,
                               "return document.querySelector('.guard-switch').ariaChecked;") ==
                   expected;
          },
          60s))
          << c.contents << " " << run_in_page(webview, "return document.querySelector('.guard-switch').ariaChecked;");
      EXPECT_EQ(transform(application, "which"),
                std::optional<std::string>(c.on ? "which" : "whiç"));
    });
    EXPECT_EQ(status, 0);
  }
  std::filesystem::remove(word_guard_file());
}

// The compiled word lists are kept in the cache folder: a later start of the page reads them
// instead of compiling, and a damaged copy is compiled and written again.
TEST(WordGuard, ALaterStartReadsTheKeptWordListsAndADamagedCopyIsRebuilt) {
  for (const char* name : {"uz_UZ.dic", "en_US.dic", "ru_RU.dic"}) {
    if (!std::filesystem::exists(std::filesystem::path("/usr/share/hunspell") / name)) {
      GTEST_SKIP() << "the hunspell dictionaries are not installed";
    }
  }
  const char* cache_home = std::getenv("XDG_CACHE_HOME");
  ASSERT_NE(cache_home, nullptr);
  const auto kept = std::filesystem::path(cache_home) / "uz.imlovar.desktop" / "word-lists";
  std::filesystem::remove(kept);
  run_scenario([&](shell::Application& application) {
    WebKitWebView* webview = panel(application).webview();
    const auto lists_from = [&](const char* source) {
      return wait_until(
          [&] { return guard_attribute(webview, "wordLists") == nlohmann::json({{"ok", source}}); },
          120s);
    };
    const auto guarded = [&] {
      EXPECT_EQ(transform(application, "should"), std::optional<std::string>("should"));
      EXPECT_EQ(transform(application, "для"), std::optional<std::string>("для"));
      EXPECT_EQ(transform(application, "шаҳар"), std::optional<std::string>("şahar"));
      EXPECT_EQ(transform(application, "kitob"), std::optional<std::string>("kitob"));
    };
    const auto ready_after = [&] {
      return run_in_page(webview,
                         "return performance.getEntriesByName('word-lists-ready')[0]?.duration;");
    };
    ASSERT_TRUE(wait_for_page(webview));
    ASSERT_TRUE(lists_from("compiled")) << guard_attribute(webview, "wordLists");
    guarded();
    ASSERT_TRUE(wait_until([&] { return std::filesystem::exists(kept); }, 60s));
    const auto kept_size = std::filesystem::file_size(kept);
    std::cout << "word lists compiled, ready after " << ready_after() << " ms\n";

    webkit_web_view_reload(webview);
    ASSERT_TRUE(wait_for_page(webview));
    ASSERT_TRUE(lists_from("kept")) << guard_attribute(webview, "wordLists");
    guarded();
    std::cout << "word lists read back, ready after " << ready_after() << " ms\n";

    std::filesystem::resize_file(kept, kept_size / 2);
    webkit_web_view_reload(webview);
    ASSERT_TRUE(wait_for_page(webview));
    ASSERT_TRUE(lists_from("compiled")) << guard_attribute(webview, "wordLists");
    guarded();
    EXPECT_TRUE(wait_until([&] { return std::filesystem::file_size(kept) == kept_size; }, 60s));
  });
}

// A backend that cannot run live transform refuses the switch; the panel then shows that
// backend's hint, asked of the host, in the real page.
TEST(Panel, ARefusedSwitchShowsTheHintOfTheSessionsBackend) {
  run_scenario(
      [](shell::Application& application) {
        WebKitWebView* webview = panel(application).webview();
        ASSERT_TRUE(wait_for_page(webview));
        EXPECT_EQ(run_in_page(webview, "return document.querySelector('.live-hint') === null;"),
                  nlohmann::json({{"ok", true}}));
        run_in_page(webview, "document.querySelector('button[role=switch]').click(); return true;");
        nlohmann::json shown;
        wait_until([&] {
          shown = run_in_page(webview, R"JS(
            const hint = document.querySelector('.live-hint');
            return hint && [document.querySelector('.live-label').textContent, hint.textContent];)JS");
          return shown.value("ok", nlohmann::json()).is_array();
        });
        EXPECT_EQ(shown, nlohmann::json({{"ok",
                                          {"Live transform \u00b7 Off",
                                           "Live transform cannot run in this session: it needs an "
                                           "X11 session."}}}));
      },
      {}, [] { return platform::make_unavailable_platform(std::nullopt); });
}

TEST(AllowList, ThePageMayHideItsWindowButNotCloseIt) {
  run_scenario([](shell::Application& application) {
    shell::gtk::Window& window = panel(application);
    WebKitWebView* webview = window.webview();
    ASSERT_TRUE(wait_for_page(webview));
    app::toggle_panel(window);
    EXPECT_EQ(invoke_in_page(webview, "window.is_visible"), nlohmann::json({{"ok", true}}));
    EXPECT_EQ(invoke_in_page(webview, "window.hide"), nlohmann::json({{"ok", nullptr}}));
    EXPECT_EQ(window.is_visible(), false);
    for (const char* refused :
         {"window.close", "window.show", "window.set_size", "window.set_position", "window.create",
          "webview.create", "fs.read_file"}) {
      EXPECT_EQ(
          invoke_in_page(webview, refused),
          nlohmann::json({{"error", std::string(refused) + " not allowed on window \"main\""}}));
    }
    EXPECT_EQ(application.window("main"), &window);
    EXPECT_EQ(invoke_in_page(webview, "app.version"), nlohmann::json({{"ok", "0.2.0"}}));
    EXPECT_EQ(invoke_in_page(webview, "app.name"), nlohmann::json({{"ok", "Imlovar"}}));
    EXPECT_EQ(invoke_in_page(webview, "app.identifier"),
              nlohmann::json({{"ok", "uz.imlovar.desktop"}}));
    EXPECT_EQ(run_in_page(webview, "return window.__IMLOVAR__.label;"),
              nlohmann::json({{"ok", "main"}}));
  });
}

TEST(Origin, NavigationToAnotherOriginIsBlocked) {
  run_scenario([](shell::Application& application) {
    WebKitWebView* webview = panel(application).webview();
    ASSERT_TRUE(wait_for_page(webview));
    run_in_page(webview, R"JS(
      const frame = document.createElement("iframe");
      frame.src = "http://127.0.0.1:9/";
      document.body.appendChild(frame);
      window.open("http://127.0.0.1:9/");
      location.href = "http://127.0.0.1:9/";
      return true;)JS");
    // The page stays: the marker set before the navigation attempts is still there afterwards.
    run_in_page(webview, "window.stillHere = true; return true;");
    wait_until([] { return false; }, 1s);
    EXPECT_EQ(run_in_page(webview, "return window.stillHere === true && location.href;"),
              nlohmann::json({{"ok", "imlovar-app://localhost/index.html"}}));
    EXPECT_EQ(
        run_in_page(webview, "return document.querySelector('iframe').contentWindow.location.href;")
            .contains("ok"),
        false);  // an unloaded cross-origin frame is not readable; a loaded one would be
  });
}

TEST(Origin, CallsFromAnotherOriginAreRefused) {
  run_scenario([](shell::Application& application) {
    WebKitWebView* webview = panel(application).webview();
    ASSERT_TRUE(wait_for_page(webview));
    // Let a foreign page in, as if the navigation guard had failed, and check the second guard.
    g_signal_handlers_block_matched(webview, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr,
                                    &panel(application));
    webkit_web_view_load_html(webview, "<p>elsewhere</p>", "http://foreign.example/");
    ASSERT_TRUE(wait_until([&] {
      const char* uri = webkit_web_view_get_uri(webview);
      return uri != nullptr && std::string_view(uri) == "http://foreign.example/" &&
             !webkit_web_view_is_loading(webview);
    }));
    EXPECT_EQ(run_in_page(webview, "return typeof window.__IMLOVAR__;"),
              nlohmann::json({{"ok", "undefined"}}));
    run_in_page(webview, R"JS(
      window.webkit.messageHandlers.imlovar_send.postMessage(
        JSON.stringify({ command: "set_live_transform", args: { on: false } }));
      return true;)JS");
    // Answered after the one-way call above was handled: calls are handled in order.
    auto reply = run_in_page(webview, R"JS(
      return await window.webkit.messageHandlers.imlovar.postMessage(
        JSON.stringify({ command: "set_live_transform", args: { on: false } }));)JS");
    EXPECT_EQ(
        nlohmann::json::parse(reply.value("ok", std::string("{}"))),
        nlohmann::json({{"error", "calls are accepted only from the application's own page"}}));
    EXPECT_FALSE(std::filesystem::exists(settings_file()));
  });
}

TEST(Scheme, ServesThePageFromMemoryWithItsTypesAndA404ForAnythingElse) {
  run_scenario([](shell::Application& application) {
    WebKitWebView* webview = panel(application).webview();
    ASSERT_TRUE(wait_for_page(webview));
    auto answer = run_in_page(webview, R"JS(
      const describe = async (path) => {
        const response = await fetch(path);
        return [response.status, response.headers.get("content-type"), (await response.text()).length > 0];
      };
      const script = document.querySelector("script[type=module]").getAttribute("src");
      return [await describe("/index.html"), await describe(script), await describe("/missing.js"),
              await (await fetch("/missing.js")).text()];)JS");
    EXPECT_EQ(answer, nlohmann::json::parse(R"({"ok": [[200, "text/html", true],
        [200, "text/javascript", true], [404, "text/plain", true], "Not Found"]})"));
  });
}

TEST(Startup, FailuresExitWithTheirStatusAndMessage) {
  Launch no_display = launch({IMLOVAR_EXECUTABLE}, true);
  EXPECT_EQ(no_display.status, 101);
  EXPECT_EQ(no_display.out, "");
  EXPECT_EQ(
      no_display.err,
      "error while building Imlovar desktop: failed to initialize GTK: cannot open the display\n");

  Launch no_config = launch({STARTUP_PROBE, "config-fails"});
  EXPECT_EQ(no_config.status, 101);
  EXPECT_EQ(no_config.out, "");
  EXPECT_EQ(no_config.err,
            "error while configuring Imlovar desktop: invalid version in the configuration: 0.2\n");

  Launch no_setup = launch({STARTUP_PROBE, "setup-fails"});
  EXPECT_EQ(no_setup.status, 1);
  EXPECT_EQ(no_setup.out, "");
  EXPECT_EQ(no_setup.err, "Failed to setup app: no tray here\n");
}

}  // namespace
}  // namespace imlovar::test
