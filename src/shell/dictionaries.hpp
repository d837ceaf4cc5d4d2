// The system's hunspell dictionaries, which the page's word guard reads to tell English and
// Russian words from Uzbek ones. Served to the page under "/dictionaries/<name>": only the
// names below, only from the one folder; a request never names a path of its own.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string_view>

namespace imlovar::shell {

inline constexpr std::string_view DICTIONARY_FOLDER = "/usr/share/hunspell";
inline constexpr std::string_view DICTIONARY_URL_PREFIX = "/dictionaries/";
inline constexpr std::array<std::string_view, 5> DICTIONARY_FILE_NAMES = {
    "uz_UZ.dic", "en_US.aff", "en_US.dic", "ru_RU.aff", "ru_RU.dic"};

// The file for a request path such as "/dictionaries/en_US.dic"; nothing for any other path.
std::optional<std::filesystem::path> dictionary_file(std::string_view request_path);

}  // namespace imlovar::shell
