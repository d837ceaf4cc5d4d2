#include "i18n/translate.hpp"

#include <libintl.h>

#include <atomic>
#include <clocale>
#include <cstdlib>
#include <filesystem>

namespace imlovar::i18n {
namespace {

std::atomic<Language> chosen{Language::English};

// The catalogs beside the program (<prefix>/bin/imlovar → <prefix>/share/locale) wherever the
// tree was installed (a package under /usr, `cmake --install` into ~/.local), else the folder
// of the configured prefix. IMLOVAR_LOCALE_DIR wins: a build-tree run names its own.
std::string locale_dir() {
  if (const char* dir = std::getenv("IMLOVAR_LOCALE_DIR"); dir != nullptr && *dir != '\0') return dir;
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    auto beside = program.parent_path().parent_path() / "share" / "locale";
    if (std::filesystem::is_directory(beside, error)) return beside.string();
  }
  return IMLOVAR_INSTALLED_LOCALE_DIR;
}

}  // namespace

void start_translations() {
  const Language language = language_from_environment([](const char* name) { return std::getenv(name); });
  chosen = language;
  // gettext ignores LANGUAGE in the "C" locale, which is what a desktop language without its
  // generated locale gives; C.UTF-8 is always there and lets the catalogs speak.
  if (std::setlocale(LC_ALL, "") == nullptr) std::setlocale(LC_ALL, "C.UTF-8");
  const char* current = std::setlocale(LC_MESSAGES, nullptr);
  if (current == nullptr || std::string_view(current) == "C" || std::string_view(current) == "POSIX") {
    std::setlocale(LC_MESSAGES, "C.UTF-8");
  }
  // Pin gettext to the language chosen here, so that the page (told the same) and the host agree
  // whatever variant the desktop named ("uz_UZ@cyrillic" gets the new Latin catalog).
  setenv("LANGUAGE", std::string(language_code(language)).c_str(), 1);
  bindtextdomain(TEXT_DOMAIN, locale_dir().c_str());
  bind_textdomain_codeset(TEXT_DOMAIN, "UTF-8");
}

Language current_language() { return chosen; }

std::string tr(std::string_view english) {
  if (english.empty()) return {};
  const std::string key(english);
  return dgettext(TEXT_DOMAIN, key.c_str());
}

}  // namespace imlovar::i18n
