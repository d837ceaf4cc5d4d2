// The program on a Mac speaks the user's language: the preferred languages of System Settings
// when the environment names none (a start from the Finder), the environment when a terminal set
// it, with the catalogs the bundle carries.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>

#include "harness.hpp"
#include "i18n/language.hpp"
#include "i18n/translate.hpp"
#include "shell/macos/desktop_locale.hpp"
#include "sim/simulator.hpp"

namespace imlovar::test {
namespace {

using i18n::Language;

constexpr std::array<const char*, 5> LANGUAGE_VARIABLES = {"LANGUAGE", "LC_ALL", "LC_MESSAGES",
                                                           "LANG", "IMLOVAR_LOCALE_DIR"};

// Starts like an application opened from the Finder: none of the language variables, the
// executable inside the test bundle. What the variables held is put back afterwards.
class MacLanguage : public MacShellTest {
 protected:
  MacLanguage() {
    for (const char* name : LANGUAGE_VARIABLES) {
      if (const char* value = std::getenv(name)) saved_[name] = value;
      unsetenv(name);
    }
    appkit::set_executable_path(IMLOVAR_TEST_BUNDLE_EXECUTABLE);
  }
  ~MacLanguage() override {
    for (const char* name : LANGUAGE_VARIABLES) {
      if (auto found = saved_.find(name); found != saved_.end()) {
        setenv(name, found->second.c_str(), 1);
      } else {
        unsetenv(name);
      }
    }
  }

 private:
  std::map<std::string, std::string> saved_;
};

Language chosen_from_the_system() {
  return i18n::choose_language([](const char*) -> const char* { return nullptr; },
                               shell::desktop_locale().preferred_languages);
}

TEST_F(MacLanguage, ThePreferredLanguagesChooseWhenTheEnvironmentNamesNone) {
  struct Case {
    std::vector<std::string> preferred;
    Language expected;
  };
  const Case cases[] = {
      {{"uz-Latn-UZ"}, Language::Uzbek},
      {{"uz-Cyrl-UZ", "ru-RU"}, Language::Uzbek},  // Uzbek in any script: the new Latin
      {{"uz"}, Language::Uzbek},
      {{"ru-RU", "uz-Latn-UZ"}, Language::Russian},
      {{"ru"}, Language::Russian},
      {{"en-US", "uz-Latn-UZ"}, Language::English},
      {{"en-GB"}, Language::English},
      // The first language the program speaks, as a bundle's localisations are chosen.
      {{"de-DE", "fr-FR", "ru-RU", "uz-UZ"}, Language::Russian},
      {{"zh-Hans-CN", "ja-JP"}, Language::English},
      {{}, Language::English},
      // Odd tags are answered, not trusted: case, an empty tag, text that is no tag.
      {{"UZ-latn"}, Language::Uzbek},
      {{"", "ru-RU"}, Language::Russian},
      {{"ўзбек", "uzb", "ru"}, Language::Russian},
  };
  const std::size_t objects_before = standin::live_objects();
  for (const Case& c : cases) {
    standin::set_preferred_languages(c.preferred);
    std::string shown;
    for (const auto& tag : c.preferred) shown += "\"" + tag + "\" ";
    std::vector<std::string> tags = c.preferred;
    std::erase(tags, "");
    EXPECT_EQ(shell::macos::preferred_languages(), tags) << shown;
    EXPECT_EQ(chosen_from_the_system(), c.expected) << shown;
  }
  // Every array and string the system handed over was released.
  EXPECT_EQ(standin::live_objects(), objects_before);
}

TEST_F(MacLanguage, TheBundleCarriesACatalogForEveryLanguage) {
  std::ifstream linguas(std::filesystem::path(IMLOVAR_SOURCE_DIR) / "po" / "LINGUAS");
  std::vector<std::string> languages;
  for (std::string line; std::getline(linguas, line);) {
    if (!line.empty() && line[0] != '#') languages.push_back(line);
  }
  ASSERT_FALSE(languages.empty());
  const auto catalogs =
      std::filesystem::path(IMLOVAR_TEST_BUNDLE) / "Contents" / "Resources" / "locale";
  for (const std::string& language : languages) {
    const auto catalog = catalogs / language / "LC_MESSAGES" / "imlovar.mo";
    EXPECT_TRUE(std::filesystem::is_regular_file(catalog)) << catalog;
    EXPECT_GT(std::filesystem::file_size(catalog), 0u) << catalog;
  }
  // The host looks for them there, wherever the bundle lies.
  EXPECT_EQ(shell::desktop_locale().bundled_catalogs, std::filesystem::canonical(catalogs));
  EXPECT_EQ(shell::macos::bundled_catalogs("/Applications/Imlovar.app/Contents/MacOS/Imlovar"),
            "/Applications/Imlovar.app/Contents/Resources/locale");
  // Run outside a bundle: a folder that does not exist, so the installed catalogs are used.
  appkit::set_executable_path(std::nullopt);
  EXPECT_EQ(shell::desktop_locale().bundled_catalogs, std::nullopt);
}

struct StartCase {
  std::vector<std::string> preferred;
  std::optional<std::string> lang;  // LANG, as a terminal sets it
  const char* code;
  std::vector<std::string> menu;
};

void PrintTo(const StartCase& c, std::ostream* out) {
  for (const auto& tag : c.preferred) *out << tag << " ";
  if (c.lang) *out << "LANG=" << *c.lang;
}

class MacStartLanguage : public MacLanguage, public ::testing::WithParamInterface<StartCase> {};

// The menu-bar item's menu and the page speak the chosen language, from the bundle's catalogs.
TEST_P(MacStartLanguage, TheMenuAndThePageSpeakIt) {
  const StartCase& c = GetParam();
  standin::set_preferred_languages(c.preferred);
  if (c.lang) setenv("LANG", c.lang->c_str(), 1);
  std::vector<std::string> menu;
  EXPECT_EQ(run_scenario([&](shell::Application&) {
              const auto menus = appkit::menus();
              ASSERT_EQ(menus.size(), 1u);
              for (const auto& entry : menus.front().entries) menu.push_back(entry.label);
            }),
            0);
  EXPECT_EQ(i18n::language_code(i18n::current_language()), c.code);
  EXPECT_EQ(menu, c.menu);
  const auto panels = appkit::panels();
  ASSERT_FALSE(panels.empty());
  EXPECT_NE(panels.front().spec.bridge_script.find(std::string("language: \"") + c.code + "\""),
            std::string::npos);
}

const std::vector<std::string> UZBEK_MENU = {"Körsatiş", "Jonli ögiriş",
                                             "Tizimga kirganda işga tuşiriş", "Çiqiş"};
const std::vector<std::string> RUSSIAN_MENU = {"Показать", "Преобразование на лету",
                                               "Запускать при входе в систему", "Выйти"};
const std::vector<std::string> ENGLISH_MENU = {"Show", "Live transform", "Launch at login", "Quit"};

INSTANTIATE_TEST_SUITE_P(
    Languages, MacStartLanguage,
    ::testing::Values(StartCase{{"uz-Latn-UZ", "en-US"}, std::nullopt, "uz", UZBEK_MENU},
                      StartCase{{"uz-Cyrl-UZ"}, std::nullopt, "uz", UZBEK_MENU},
                      StartCase{{"de-DE", "ru-RU"}, std::nullopt, "ru", RUSSIAN_MENU},
                      StartCase{{"fr-FR"}, std::nullopt, "en", ENGLISH_MENU},
                      // Started from a terminal: what the terminal set wins over the system's list.
                      StartCase{{"uz-Latn-UZ"}, "ru_RU.UTF-8", "ru", RUSSIAN_MENU},
                      StartCase{{"ru-RU"}, "en_US.UTF-8", "en", ENGLISH_MENU}));

}  // namespace
}  // namespace imlovar::test
