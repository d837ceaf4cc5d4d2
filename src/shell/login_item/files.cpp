#include "shell/login_item/files.hpp"

#include <fstream>
#include <system_error>

namespace imlovar::shell::login_item::files {

util::Status write(const std::filesystem::path& file, std::string_view text) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) {
    return util::Error{"cannot create " + file.parent_path().string() + ": " + error.message()};
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return util::Error{"cannot write " + file.string()};
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  if (!out) return util::Error{"cannot write " + file.string()};
  return {};
}

util::Status remove(const std::filesystem::path& file) {
  std::error_code error;
  std::filesystem::remove(file, error);
  if (error) return util::Error{"cannot remove " + file.string() + ": " + error.message()};
  return {};
}

util::Result<bool> exists(const std::filesystem::path& file) {
  std::error_code error;
  bool found = std::filesystem::exists(file, error);
  if (error) return util::Error{"cannot look up " + file.string() + ": " + error.message()};
  return found;
}

}  // namespace imlovar::shell::login_item::files
