// Small file helpers shared by the login-item backends.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace imlovar::shell::login_item::files {

// Creates the parent directories and writes `text`, replacing the file. An error text on failure.
std::optional<std::string> write(const std::filesystem::path& file, std::string_view text);

// Whether the file is there, or an error text when that cannot be told.
std::variant<bool, std::string> exists(const std::filesystem::path& file);

// Removes the file; a file that is not there is no failure.
std::optional<std::string> remove(const std::filesystem::path& file);

}  // namespace imlovar::shell::login_item::files
