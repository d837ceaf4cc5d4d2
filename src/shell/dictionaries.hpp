// The system's hunspell dictionaries, which the page's word guard reads to tell English and
// Russian words from Uzbek ones. Served to the page under "/dictionaries/<name>": only the
// names below, only from the one folder; a request never names a path of its own.
//
// Beside them, two fixed names: "sources" answers each file's size and modification time, and
// "word-lists" is the page's compiled form of them, kept between starts in the user's cache
// folder (word hashes and affix rules, never typed text). The page checks what it reads back.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace imlovar::shell {

inline constexpr std::string_view DICTIONARY_FOLDER = "/usr/share/hunspell";
inline constexpr std::string_view DICTIONARY_URL_PREFIX = "/dictionaries/";
inline constexpr std::array<std::string_view, 5> DICTIONARY_FILE_NAMES = {
    "uz_UZ.dic", "en_US.aff", "en_US.dic", "ru_RU.aff", "ru_RU.dic"};
inline constexpr std::string_view DICTIONARY_SOURCES_PATH = "/dictionaries/sources";
inline constexpr std::string_view WORD_LIST_CACHE_PATH = "/dictionaries/word-lists";
// The compiled lists of the three dictionaries take about 2 MB; anything far larger is refused.
inline constexpr std::size_t WORD_LIST_CACHE_LIMIT = std::size_t{32} << 20;

// The file for a request path such as "/dictionaries/en_US.dic"; nothing for any other path.
std::optional<std::filesystem::path> dictionary_file(std::string_view request_path);

// One line per served name: "<name> <size> <modification time in ns>", or "<name> -" when it
// cannot be read. Any change to a dictionary changes the text.
std::string dictionary_sources(const std::filesystem::path& folder = DICTIONARY_FOLDER);

// Where the compiled lists are kept: <cache home>/uz.imlovar.desktop/word-lists.
std::optional<std::filesystem::path> word_list_cache_file();

// Replaces `file` with `bytes` whole (written aside, then renamed over it), creating its folder
// (owner only). False when the bytes are over the limit or cannot be written.
bool store_word_list_cache(const std::filesystem::path& file, std::string_view bytes);

}  // namespace imlovar::shell
