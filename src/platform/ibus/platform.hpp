// The IBus live backend: Imlovar as an input-method engine, for Wayland sessions (where no
// program may watch or post keys of others) and wherever else the desktop runs IBus.
#pragma once

#include <memory>
#include <string_view>

#include "i18n/translate.hpp"
#include "live/platform.hpp"

namespace imlovar::platform::ibus {

// What the panel says when our engine is not the desktop's input source.
inline constexpr std::string_view PERMISSION_HINT =
    i18n::tr_later("Add the Imlovar input source in your desktop's keyboard settings and switch to it.");

// An IBus daemon answers at the session's IBus address. Call it before the IBus platform is
// made (libibus reads the address without a lock).
bool ibus_session_available();

// Starts the IBus thread, which connects and registers our engines for as long as the platform
// lives. At most one at a time in a process.
std::unique_ptr<live::Platform> make_ibus_platform();

}  // namespace imlovar::platform::ibus
