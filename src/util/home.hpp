// The user's home directory, and the configuration folders under it.
#pragma once

#include <filesystem>
#include <optional>

namespace imlovar::util {

// $HOME when set and not empty, else the user database's home directory; nothing without both.
std::optional<std::filesystem::path> home_directory();

// Where a freedesktop session keeps per-user settings: $XDG_CONFIG_HOME when it is an absolute
// path (relative values are ignored, as the base-directory rules ask), else ~/.config.
std::optional<std::filesystem::path> xdg_config_home();

// Where it keeps per-user data that can be rebuilt: $XDG_CACHE_HOME when absolute, else ~/.cache.
std::optional<std::filesystem::path> xdg_cache_home();

}  // namespace imlovar::util
