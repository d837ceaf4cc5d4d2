#include "shell/dictionaries.hpp"

#include <algorithm>

namespace imlovar::shell {

std::optional<std::filesystem::path> dictionary_file(std::string_view request_path) {
  if (!request_path.starts_with(DICTIONARY_URL_PREFIX)) return std::nullopt;
  const auto name = request_path.substr(DICTIONARY_URL_PREFIX.size());
  // Compared whole against the list: no path from the request ever reaches the file system.
  const auto known = std::find(DICTIONARY_FILE_NAMES.begin(), DICTIONARY_FILE_NAMES.end(), name);
  if (known == DICTIONARY_FILE_NAMES.end()) return std::nullopt;
  return std::filesystem::path(DICTIONARY_FOLDER) / std::filesystem::path(*known);
}

}  // namespace imlovar::shell
