#include "i18n/translate.hpp"

#include <libintl.h>

#include <atomic>
#include <clocale>
#include <cstdlib>
#include <filesystem>

// gettext's (glibc's and libintl's) count of catalog changes.
extern "C" int _nl_msg_cat_cntr;

namespace imlovar::i18n {
namespace {

std::atomic<Language> chosen{Language::English};

// IMLOVAR_LOCALE_DIR first: a build-tree run names its own. Then the catalogs a Mac bundle
// carries, then those beside the program (<prefix>/bin/imlovar → <prefix>/share/locale) wherever
// the tree was installed (a package under /usr, `cmake --install` into ~/.local), else the folder
// of the configured prefix.
std::string locale_dir(const std::optional<std::filesystem::path>& bundled) {
  if (const char* dir = std::getenv("IMLOVAR_LOCALE_DIR"); dir != nullptr && *dir != '\0') return dir;
  std::error_code error;
  if (bundled && std::filesystem::is_directory(*bundled, error)) return bundled->string();
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    auto beside = program.parent_path().parent_path() / "share" / "locale";
    if (std::filesystem::is_directory(beside, error)) return beside.string();
  }
  return IMLOVAR_INSTALLED_LOCALE_DIR;
}

bool is_c_locale(const char* name) {
  return name == nullptr || std::string_view(name) == "C" || std::string_view(name) == "POSIX";
}

}  // namespace

void start_translations(const DesktopLocale& desktop) {
  const Language language = choose_language([](const char* name) { return std::getenv(name); },
                                            desktop.preferred_languages);
  chosen = language;
  // Pin gettext to the language chosen here, so that the page (told the same) and the host agree
  // whatever variant the desktop named ("uz_UZ@cyrillic" gets the new Latin catalog). The counter
  // is gettext's documented way to make it forget texts already looked up in another language.
  setenv("LANGUAGE", std::string(language_code(language)).c_str(), 1);
  ++_nl_msg_cat_cntr;
  // gettext ignores LANGUAGE in the "C" locale, which is what a desktop language without its
  // generated locale gives, and what a Mac application started from the Finder runs in (no LANG).
  // C.UTF-8 is always there on glibc; a Mac has en_US.UTF-8 instead.
  if (std::setlocale(LC_ALL, "") == nullptr) std::setlocale(LC_ALL, "C.UTF-8");
  if (is_c_locale(std::setlocale(LC_MESSAGES, nullptr))) {
    for (const char* fallback : {"C.UTF-8", "en_US.UTF-8"}) {
      if (std::setlocale(LC_MESSAGES, fallback) != nullptr) break;
    }
  }
  bindtextdomain(TEXT_DOMAIN, locale_dir(desktop.bundled_catalogs).c_str());
  bind_textdomain_codeset(TEXT_DOMAIN, "UTF-8");
}

Language current_language() { return chosen; }

std::string tr(std::string_view english) {
  if (english.empty()) return {};
  const std::string key(english);
  return dgettext(TEXT_DOMAIN, key.c_str());
}

}  // namespace imlovar::i18n
