// The application in the desktop's language, under a real X server and session bus: the tray
// menu read by a tray host over D-Bus, the real page in WebKitGTK, and the panel's switch after
// a change made from the tray menu. Each test is a process of its own (ctest), so the language
// set before the start is the one the program reads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <future>

#include "app/panel.hpp"
#include "harness.hpp"
#include "live/live_mode.hpp"
#include "platform/unavailable.hpp"
#include "support/tray_host.hpp"

namespace imlovar::test {
namespace {

// Runs `work` on a thread of its own while the application's loop keeps running: the tray host
// calls into this very process over the bus.
template <typename Work>
auto off_the_loop(Work work) {
  auto future = std::async(std::launch::async, std::move(work));
  EXPECT_TRUE(wait_until([&] { return future.wait_for(0s) == std::future_status::ready; }, 60s));
  return future.get();
}

void speak(const char* lang, const char* language = nullptr) {
  setenv("IMLOVAR_LOCALE_DIR", IMLOVAR_BUILD_LOCALE_DIR, 1);
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  if (language != nullptr) {
    setenv("LANGUAGE", language, 1);
  } else {
    unsetenv("LANGUAGE");
  }
  setenv("LANG", lang, 1);
}

nlohmann::json page_texts(WebKitWebView* webview) {
  return run_in_page(webview, R"JS(
    return {
      lang: document.documentElement.lang,
      told: window.__IMLOVAR__.language,
      label: document.querySelector('.live-label')?.textContent,
      help: document.querySelector('.hint')?.textContent,
    };)JS");
}

struct LanguageCase {
  const char* lang;
  const char* language;  // LANGUAGE, or null
  const char* code;
  std::vector<std::string> menu;
  std::string label_off;
  std::string help_start;
};

void PrintTo(const LanguageCase& c, std::ostream* out) {
  *out << "LANG=" << c.lang << " LANGUAGE=" << (c.language != nullptr ? c.language : "");
}

class InTheDesktopsLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(InTheDesktopsLanguage, TheTrayMenuAndThePanelSpeakIt) {
  const LanguageCase& c = GetParam();
  speak(c.lang, c.language);
  e2e::TrayHost tray;  // before the program, so that its tray item registers here
  const int status = run_scenario([&](shell::Application& application) {
    auto item = off_the_loop([&] { return tray.wait_for_item(); });
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(off_the_loop([&] { return tray.labels(*item); }), c.menu);

    WebKitWebView* webview = gtk_window(application).webview();
    ASSERT_TRUE(wait_for_page(webview));
    nlohmann::json shown;
    EXPECT_TRUE(wait_until([&] {
      shown = page_texts(webview);
      return shown.value("ok", nlohmann::json::object()).value("label", "") == c.label_off;
    })) << shown;
    EXPECT_EQ(shown["ok"]["lang"], c.code);
    EXPECT_EQ(shown["ok"]["told"], c.code);
    EXPECT_TRUE(shown["ok"]["help"].get<std::string>().starts_with(c.help_start)) << shown;
  });
  EXPECT_EQ(status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, InTheDesktopsLanguage,
    ::testing::Values(
        LanguageCase{"uz_UZ.UTF-8", nullptr, "uz",
                     {"Körsatiş", "Jonli ögiriş", "Tizimga kirganda işga tuşiriş", "Çiqiş"},
                     "Jonli ögiriş · Öçirilgan", "Istalgan joyda yozing"},
        LanguageCase{"uz_UZ@cyrillic", nullptr, "uz",
                     {"Körsatiş", "Jonli ögiriş", "Tizimga kirganda işga tuşiriş", "Çiqiş"},
                     "Jonli ögiriş · Öçirilgan", "Istalgan joyda yozing"},
        LanguageCase{"en_US.UTF-8", "ru_RU:uz", "ru",
                     {"Показать", "Преобразование на лету", "Запускать при входе в систему", "Выйти"},
                     "Преобразование на лету · Выкл.", "Печатайте где угодно"},
        LanguageCase{"de_DE.UTF-8", nullptr, "en",
                     {"Show", "Live transform", "Launch at login", "Quit"},
                     "Live transform · Off", "Type anywhere"}),
    [](const auto& info) { return std::string(info.param.code) + std::to_string(info.index); });

// What the host tells the panel is in the user's language too.
TEST(HostMessages, TheRefusedSwitchsHintIsInTheDesktopsLanguage) {
  speak("ru_RU.UTF-8");
  run_scenario(
      [](shell::Application& application) {
        WebKitWebView* webview = gtk_window(application).webview();
        ASSERT_TRUE(wait_for_page(webview));
        run_in_page(webview, "document.querySelector('button[role=switch]').click(); return true;");
        nlohmann::json hint;
        EXPECT_TRUE(wait_until([&] {
          hint = run_in_page(webview, "return document.querySelector('.live-hint')?.textContent ?? null;");
          return hint.value("ok", nlohmann::json()).is_string();
        }));
        EXPECT_EQ(hint, nlohmann::json({{"ok",
                                         "Преобразование на лету не работает в этом сеансе: нужен "
                                         "сеанс X11."}}));
      },
      {}, [] { return platform::make_unavailable_platform(std::nullopt); });
}

// The tray menu changes live transform while the panel is hidden; the next time the panel is
// shown, its switch says so.
TEST(PanelSwitch, ShowsAChangeFromTheTrayMenuWhenThePanelIsShownAgain) {
  speak("en_US.UTF-8");
  e2e::TrayHost tray;
  run_scenario([&](shell::Application& application) {
    shell::gtk::Window& window = gtk_window(application);
    WebKitWebView* webview = window.webview();
    ASSERT_TRUE(wait_for_page(webview));
    auto item = off_the_loop([&] { return tray.wait_for_item(); });
    ASSERT_TRUE(item.has_value());
    auto& live_mode = application.handle()->live_mode();
    const auto shown_switch = [&] {
      return run_in_page(webview, R"JS(
        const button = document.querySelector('button[role=switch]');
        return [document.querySelector('.live-label').textContent, button.getAttribute('aria-checked')];)JS");
    };
    const auto expect_switch = [&](const char* label, const char* checked) {
      const nlohmann::json want = {{"ok", {label, checked}}};
      EXPECT_TRUE(wait_until([&] { return shown_switch() == want; })) << shown_switch();
    };

    app::toggle_panel(window);
    ASSERT_TRUE(wait_until([&] { return window.is_focused() == true; }));
    expect_switch("Live transform \u00b7 Off", "false");
    app::toggle_panel(window);
    ASSERT_EQ(window.is_visible(), false);

    for (const bool on : {true, false}) {
      ASSERT_TRUE(off_the_loop([&] { return tray.click(*item, "Live transform"); }));
      ASSERT_TRUE(wait_until([&] { return live_mode.is_enabled() == on; }));
      app::toggle_panel(window);
      EXPECT_TRUE(wait_until([&] { return window.is_focused() == true; }));
      expect_switch(on ? "Live transform \u00b7 On" : "Live transform \u00b7 Off", on ? "true" : "false");
      app::toggle_panel(window);
    }
  });
}

}  // namespace
}  // namespace imlovar::test
