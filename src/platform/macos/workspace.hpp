// The two questions put to the workspace (AppKit), answered by workspace.mm on a Mac.
#pragma once

#include <optional>
#include <string>

namespace imlovar::platform::macos {

// The bundle identifier of the frontmost application; absent when there is none, or it has none.
std::optional<std::string> frontmost_bundle_id();

// Hands `address` to the system to open; false when it could not be handed over.
bool open_url(const std::string& address);

}  // namespace imlovar::platform::macos
