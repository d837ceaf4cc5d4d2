// Which language the program speaks: English, Uzbek (always in the new Latin alphabet) or
// Russian, chosen from the desktop's settings the way gettext reads them, or from the user's
// preferred languages where the desktop keeps its choice there (macOS).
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

// Whether any of LANGUAGE, LC_ALL, LC_MESSAGES and LANG is set and not empty: a choice made in the
// environment (a terminal's, a session's).
bool environment_names_a_language(const std::function<const char*(const char*)>& getenv);

// The environment's choice when it names one; otherwise the first of `preferred_languages` (the
// user's list, most wanted first, as BCP 47 tags such as "uz-Latn-UZ") the program speaks, else
// English. A Mac application started from the Finder has no such variables, while one started
// from a terminal keeps what the terminal set.
Language choose_language(const std::function<const char*(const char*)>& getenv,
                         const std::vector<std::string>& preferred_languages);

}  // namespace imlovar::i18n
