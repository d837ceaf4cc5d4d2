// Where a freedesktop session keeps the application's settings.
#pragma once

#include <filesystem>
#include <optional>

namespace imlovar::platform::linux {

// $XDG_CONFIG_HOME/uz.imlovar.desktop when that is an absolute path, else ~/.config/...;
// nothing without a home directory.
std::optional<std::filesystem::path> xdg_config_directory();

}  // namespace imlovar::platform::linux
