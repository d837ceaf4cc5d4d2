// Which language the desktop's settings give, read the way gettext reads them.
#include <gtest/gtest.h>

#include <map>

#include "i18n/language.hpp"

namespace imlovar::i18n {
namespace {

using Environment = std::map<std::string, std::string>;

Language from(const Environment& environment) {
  return language_from_environment([&](const char* name) -> const char* {
    auto found = environment.find(name);
    return found == environment.end() ? nullptr : found->second.c_str();
  });
}

struct Case {
  Environment environment;
  Language expected;
};

TEST(Language, FollowsTheFirstSetVariableOfTheDesktop) {
  const Case cases[] = {
      {{}, Language::English},
      {{{"LANG", "uz_UZ.UTF-8"}}, Language::Uzbek},
      {{{"LANG", "uz_UZ@cyrillic"}}, Language::Uzbek},
      {{{"LANG", "uz_UZ.UTF-8@cyrillic"}}, Language::Uzbek},
      {{{"LANG", "ru_RU.UTF-8"}}, Language::Russian},
      {{{"LANG", "de_DE.UTF-8"}}, Language::English},
      {{{"LANG", "C.UTF-8"}}, Language::English},
      {{{"LANG", "POSIX"}}, Language::English},
      {{{"LANG", "ru_RU.UTF-8"}, {"LC_MESSAGES", "uz_UZ.UTF-8"}}, Language::Uzbek},
      {{{"LC_MESSAGES", "ru_RU.UTF-8"}, {"LC_ALL", "uz_UZ.UTF-8"}}, Language::Uzbek},
      {{{"LC_ALL", "en_US.UTF-8"}, {"LANGUAGE", "ru"}}, Language::Russian},
      // An empty variable counts as unset.
      {{{"LANGUAGE", ""}, {"LC_ALL", ""}, {"LANG", "uz_UZ.UTF-8"}}, Language::Uzbek},
      // LANGUAGE is a list: its first language the program speaks wins.
      {{{"LANGUAGE", "fr:de_DE:ru:uz"}, {"LANG", "uz_UZ.UTF-8"}}, Language::Russian},
      {{{"LANGUAGE", "uz@cyrillic:ru"}}, Language::Uzbek},
      {{{"LANGUAGE", "en_GB:uz"}}, Language::English},
      // ... and when it names none, English, as gettext would show.
      {{{"LANGUAGE", "fr:de"}, {"LANG", "uz_UZ.UTF-8"}}, Language::English},
      {{{"LANGUAGE", "::"}, {"LANG", "uz_UZ.UTF-8"}}, Language::English},
      // Odd values are answered, not trusted: upper case and a lone territory.
      {{{"LANG", "UZ_uz"}}, Language::Uzbek},
      {{{"LANG", "_UZ"}}, Language::English},
      {{{"LANG", "uzb_UZ"}}, Language::English},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const auto& [name, value] : c.environment) shown += name + "=" + value + " ";
    EXPECT_EQ(from(c.environment), c.expected) << shown;
  }
}

TEST(Language, TheEnvironmentWinsOverThePreferredLanguagesWhenItNamesOne) {
  struct ChoiceCase {
    Environment environment;
    std::vector<std::string> preferred;
    Language expected;
  };
  const ChoiceCase cases[] = {
      // A start from the Finder: no variables, the user's list decides.
      {{}, {"uz-Latn-UZ", "en-US"}, Language::Uzbek},
      {{}, {"fr-FR", "ru-RU"}, Language::Russian},
      {{}, {"fr-FR"}, Language::English},
      {{}, {}, Language::English},
      // Empty variables name nothing.
      {{{"LANG", ""}, {"LANGUAGE", ""}}, {"ru-RU"}, Language::Russian},
      // A terminal's (or a session's) choice wins, whichever of the four it is.
      {{{"LANG", "en_US.UTF-8"}}, {"uz-Latn-UZ"}, Language::English},
      {{{"LC_MESSAGES", "ru_RU.UTF-8"}}, {"uz-Latn-UZ"}, Language::Russian},
      {{{"LC_ALL", "uz_UZ.UTF-8"}}, {"ru-RU"}, Language::Uzbek},
      {{{"LANGUAGE", "de"}}, {"uz-Latn-UZ"}, Language::English},
      {{{"LANG", "C"}}, {"ru-RU"}, Language::English},
  };
  for (const ChoiceCase& c : cases) {
    std::string shown;
    for (const auto& [name, value] : c.environment) shown += name + "=" + value + " ";
    for (const auto& tag : c.preferred) shown += tag + " ";
    const auto getenv = [&](const char* name) -> const char* {
      auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(choose_language(getenv, c.preferred), c.expected) << shown;
  }
}

TEST(Language, CodesAreTheCatalogNames) {
  EXPECT_EQ(language_code(Language::English), "en");
  EXPECT_EQ(language_code(Language::Uzbek), "uz");
  EXPECT_EQ(language_code(Language::Russian), "ru");
}

TEST(Language, FirstSpokenSkipsWhatIsNotSpoken) {
  EXPECT_EQ(first_spoken({"fr-FR", "ru-RU", "uz"}), Language::Russian);
  EXPECT_EQ(first_spoken({"fr-FR", "de"}), std::nullopt);
  EXPECT_EQ(first_spoken({}), std::nullopt);
}

}  // namespace
}  // namespace imlovar::i18n
