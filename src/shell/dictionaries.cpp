#include "shell/dictionaries.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "util/c_handle.hpp"
#include "util/fd_io.hpp"
#include "util/home.hpp"

namespace imlovar::shell {
namespace {

// The application's identifier, the folder name its settings use too.
constexpr std::string_view CACHE_FOLDER_NAME = "uz.imlovar.desktop";
constexpr std::string_view CACHE_FILE_NAME = "word-lists";

}  // namespace

std::optional<std::filesystem::path> dictionary_file(std::string_view request_path) {
  if (!request_path.starts_with(DICTIONARY_URL_PREFIX)) return std::nullopt;
  const auto name = request_path.substr(DICTIONARY_URL_PREFIX.size());
  // Compared whole against the list: no path from the request ever reaches the file system.
  const auto known = std::find(DICTIONARY_FILE_NAMES.begin(), DICTIONARY_FILE_NAMES.end(), name);
  if (known == DICTIONARY_FILE_NAMES.end()) return std::nullopt;
  return std::filesystem::path(DICTIONARY_FOLDER) / std::filesystem::path(*known);
}

std::string dictionary_sources(const std::filesystem::path& folder) {
  std::string text;
  for (const auto name : DICTIONARY_FILE_NAMES) {
    text += name;
    struct stat status {};
    if (stat((folder / name).c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
      const auto nanoseconds = static_cast<long long>(status.st_mtim.tv_sec) * 1'000'000'000LL +
                               status.st_mtim.tv_nsec;
      text += ' ' + std::to_string(status.st_size) + ' ' + std::to_string(nanoseconds) + '\n';
    } else {
      text += " -\n";
    }
  }
  return text;
}

std::optional<std::filesystem::path> word_list_cache_file() {
  const auto cache_home = util::xdg_cache_home();
  if (!cache_home) return std::nullopt;
  return *cache_home / CACHE_FOLDER_NAME / CACHE_FILE_NAME;
}

bool store_word_list_cache(const std::filesystem::path& file, std::string_view bytes) {
  if (bytes.size() > WORD_LIST_CACHE_LIMIT) return false;
  std::error_code error;
  if (std::filesystem::create_directories(file.parent_path(), error)) {
    std::filesystem::permissions(file.parent_path(), std::filesystem::perms::owner_all, error);
  }
  if (error) return false;
  std::string aside = (file.parent_path() / (file.filename().string() + ".XXXXXX")).string();
  const util::UniqueFd fd(mkostemp(aside.data(), O_CLOEXEC));
  if (!fd) return false;
  if (!util::write_all(fd.get(), bytes) || rename(aside.c_str(), file.c_str()) != 0) {
    unlink(aside.c_str());
    return false;
  }
  return true;
}

}  // namespace imlovar::shell
