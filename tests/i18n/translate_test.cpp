// The host's texts through the catalogs this build compiled, as the program starts them.
// Each test runs in a process of its own (start_translations sets the process's environment).
#include <gtest/gtest.h>

#include <cstdlib>

#include "i18n/translate.hpp"

namespace imlovar::i18n {
namespace {

void start_with(const char* language_variable, const char* lang) {
  setenv("IMLOVAR_LOCALE_DIR", IMLOVAR_BUILD_LOCALE_DIR, 1);
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  if (language_variable != nullptr) {
    setenv("LANGUAGE", language_variable, 1);
  } else {
    unsetenv("LANGUAGE");
  }
  setenv("LANG", lang, 1);
  start_translations();
}

TEST(Translate, UzbekInTheNewLatinAlphabet) {
  start_with(nullptr, "uz_UZ.UTF-8");
  EXPECT_EQ(current_language(), Language::Uzbek);
  EXPECT_EQ(tr("Quit"), "Çiqiş");
  EXPECT_EQ(tr("Live transform"), "Jonli ögiriş");
}

TEST(Translate, UzbekCyrillicDesktopsGetTheNewLatinCatalogToo) {
  start_with(nullptr, "uz_UZ@cyrillic");
  EXPECT_EQ(current_language(), Language::Uzbek);
  EXPECT_EQ(tr("Show"), "Körsatiş");
}

TEST(Translate, Russian) {
  start_with("ru_RU:uz", "en_US.UTF-8");
  EXPECT_EQ(current_language(), Language::Russian);
  EXPECT_EQ(tr("Launch at login"), "Запускать при входе в систему");
}

TEST(Translate, AnyOtherLanguageIsEnglish) {
  start_with(nullptr, "de_DE.UTF-8");
  EXPECT_EQ(current_language(), Language::English);
  EXPECT_EQ(tr("Quit"), "Quit");
}

TEST(Translate, AMissingTranslationIsTheEnglishNeverEmpty) {
  start_with(nullptr, "uz_UZ.UTF-8");
  EXPECT_EQ(tr("A text no catalog holds"), "A text no catalog holds");
  EXPECT_EQ(tr(""), "");
}

// A Mac started from the Finder: no variables, the preferred languages and the bundle's catalogs.
TEST(Translate, ThePreferredLanguagesWithTheBundledCatalogs) {
  for (const char* name : {"IMLOVAR_LOCALE_DIR", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    unsetenv(name);
  }
  start_translations({.preferred_languages = {"de-DE", "uz-Latn-UZ"},
                      .bundled_catalogs = IMLOVAR_BUILD_LOCALE_DIR});
  EXPECT_EQ(current_language(), Language::Uzbek);
  EXPECT_EQ(tr("Quit"), "Çiqiş");
}

TEST(Translate, AMissingCatalogFolderIsEnglish) {
  setenv("IMLOVAR_LOCALE_DIR", "/nonexistent/imlovar-locale", 1);
  setenv("LANG", "uz_UZ.UTF-8", 1);
  unsetenv("LANGUAGE");
  start_translations();
  EXPECT_EQ(tr("Quit"), "Quit");
}

}  // namespace
}  // namespace imlovar::i18n
