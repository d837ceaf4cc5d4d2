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
