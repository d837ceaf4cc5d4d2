// Small file helpers shared by the login-item backends.
#pragma once

#include <filesystem>
#include <string_view>

#include "util/result.hpp"

namespace imlovar::shell::login_item::files {

// Creates the parent directories and writes `text`, replacing the file.
util::Status write(const std::filesystem::path& file, std::string_view text);

// Whether the file is there; fails when that cannot be told.
util::Result<bool> exists(const std::filesystem::path& file);

// Removes the file; a file that is not there is no failure.
util::Status remove(const std::filesystem::path& file);

}  // namespace imlovar::shell::login_item::files
