// The live commands: what the page and the menu ask of live mode.
#pragma once

#include "live/app.hpp"
#include "live/live_mode.hpp"

namespace imlovar::live {

bool live_transform_enabled(LiveMode& live_mode);

// False once a switch could not be stored: the page then says the choice will not last.
bool live_transform_remembered(LiveMode& live_mode);

// Switches live mode, records the resulting state in the settings file (and whether that
// worked) and, when turning on was refused for want of the permission, opens the system's
// permission settings. Returns the state.
bool set_live_transform(const AppHandle& app, bool on);

// The same with `on` = the opposite of the current state; returns the new state.
bool toggle_live_transform(const AppHandle& app);

}  // namespace imlovar::live
