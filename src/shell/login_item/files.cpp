#include "shell/login_item/files.hpp"


#include <cstdlib>
#include <fstream>
#include <system_error>

namespace imlovar::shell::login_item::files {


std::optional<std::string> write(const std::filesystem::path& file, std::string_view text) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) return "cannot create " + file.parent_path().string() + ": " + error.message();
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return "cannot write " + file.string();
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  if (!out) return "cannot write " + file.string();
  return std::nullopt;
}

std::optional<std::string> remove(const std::filesystem::path& file) {
  std::error_code error;
  std::filesystem::remove(file, error);
  if (error) return "cannot remove " + file.string() + ": " + error.message();
  return std::nullopt;
}

std::variant<bool, std::string> exists(const std::filesystem::path& file) {
  std::error_code error;
  bool found = std::filesystem::exists(file, error);
  if (error) return "cannot look up " + file.string() + ": " + error.message();
  return found;
}

}  // namespace imlovar::shell::login_item::files
