// The host's texts in the user's language. Write them in English and wrap them:
//   i18n::tr("Quit")                where the text is shown,
//   i18n::tr_later("...")           where it is only named (a constant), then tr(name) when shown.
// po/update.sh finds both; a text with no translation stays English.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "i18n/language.hpp"

namespace imlovar::i18n {

inline constexpr const char* TEXT_DOMAIN = "imlovar";

// What the desktop tells beyond the environment; empty where the environment says it all (Linux).
struct DesktopLocale {
  // The user's preferred languages, most wanted first (macOS: "uz-Latn-UZ", "ru-RU", ...).
  std::vector<std::string> preferred_languages;
  // Catalogs shipped inside the application (a Mac bundle's Contents/Resources/locale).
  std::optional<std::filesystem::path> bundled_catalogs;
};

// Chooses the language (choose_language: the environment, else the preferred languages) and binds
// the catalogs, from IMLOVAR_LOCALE_DIR when it is set (the build tree's), else from the bundled
// folder when it exists, else from share/locale beside the program's prefix, else from the
// configured prefix's locale folder. Call once at start, before any window or thread exists (it
// may set the process's locale and LANGUAGE).
void start_translations(const DesktopLocale& desktop = {});

// The language chosen by start_translations (English before it).
Language current_language();

// `english` in the chosen language; `english` itself when the catalog has no translation.
std::string tr(std::string_view english);

// Marks a text for the catalogs without translating it.
constexpr std::string_view tr_later(std::string_view english) { return english; }

}  // namespace imlovar::i18n
