#include "i18n/language.hpp"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace imlovar::i18n {
namespace {

// In gettext's order: the first one set decides.
constexpr const char* LANGUAGE_VARIABLES[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// "uz_UZ.UTF-8@cyrillic" → "uz": the language part before territory, codeset and modifier.
std::string primary_subtag(std::string_view tag) {
  std::string primary;
  for (char c : tag) {
    if (c == '_' || c == '-' || c == '.' || c == '@') break;
    primary += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return primary;
}

std::vector<std::string> split_list(std::string_view list) {
  std::vector<std::string> parts;
  std::stringstream stream{std::string(list)};
  for (std::string part; std::getline(stream, part, ':');) {
    if (!part.empty()) parts.push_back(part);
  }
  return parts;
}

}  // namespace

std::string_view language_code(Language language) {
  switch (language) {
    case Language::Uzbek:
      return "uz";
    case Language::Russian:
      return "ru";
    case Language::English:
      break;
  }
  return "en";
}

std::optional<Language> first_spoken(const std::vector<std::string>& tags) {
  for (const std::string& tag : tags) {
    if (tag == "C" || tag == "POSIX" || tag.starts_with("C.")) return Language::English;
    const std::string primary = primary_subtag(tag);
    if (primary == "uz") return Language::Uzbek;
    if (primary == "ru") return Language::Russian;
    if (primary == "en") return Language::English;
  }
  return std::nullopt;
}

Language language_from_environment(const std::function<const char*(const char*)>& getenv) {
  for (const char* name : LANGUAGE_VARIABLES) {
    const char* value = getenv(name);
    if (value == nullptr || *value == '\0') continue;
    return first_spoken(split_list(value)).value_or(Language::English);
  }
  return Language::English;
}

bool environment_names_a_language(const std::function<const char*(const char*)>& getenv) {
  return std::ranges::any_of(LANGUAGE_VARIABLES, [&](const char* name) {
    const char* value = getenv(name);
    return value != nullptr && *value != '\0';
  });
}

Language choose_language(const std::function<const char*(const char*)>& getenv,
                         const std::vector<std::string>& preferred_languages) {
  if (environment_names_a_language(getenv)) return language_from_environment(getenv);
  return first_spoken(preferred_languages).value_or(Language::English);
}

}  // namespace imlovar::i18n
