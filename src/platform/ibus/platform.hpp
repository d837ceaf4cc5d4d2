// The IBus live backend: Imlovar as an input-method engine, for Wayland sessions (where no
// program may watch or post keys of others) and wherever else the desktop runs IBus.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/ibus/seam.hpp"

namespace imlovar::platform::ibus {

// An IBus daemon answers at the session's IBus address. Call it before the IBus platform is
// made (libibus reads the address without a lock).
bool ibus_session_available();

// $XDG_CONFIG_HOME (when absolute), else $HOME/.config, else the user database's home, plus
// "uz.imlovar.desktop".
std::optional<std::filesystem::path> config_directory();

// Starts the IBus thread, which connects and registers our engines for as long as the platform
// lives. At most one at a time in a process.
std::unique_ptr<live::Platform> make_ibus_platform();

}  // namespace imlovar::platform::ibus
