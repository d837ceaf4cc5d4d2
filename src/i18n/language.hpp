// Which language the program speaks: English, Uzbek (always in the new Latin alphabet) or
// Russian, chosen from the desktop's settings the way gettext reads them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace imlovar::i18n {

enum class Language { English, Uzbek, Russian };

// "en", "uz", "ru": the catalog names under po/ and what the page is told.
std::string_view language_code(Language language);

// The first of `tags` the program speaks ("uz_UZ.UTF-8", "uz_UZ@cyrillic", "ru-RU", "en"),
// or nothing when none is. "C" and "POSIX" are English.
std::optional<Language> first_spoken(const std::vector<std::string>& tags);

// From the environment: the first of LANGUAGE (a colon-separated list), LC_ALL, LC_MESSAGES and
// LANG that is set and not empty decides; anything the program does not speak is English.
Language language_from_environment(const std::function<const char*(const char*)>& getenv);

}  // namespace imlovar::i18n
