// Where the application keeps its settings on macOS, and what the page says when the
// permission is missing.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace imlovar::platform::macos {

inline constexpr std::string_view APP_IDENTIFIER = "uz.imlovar.desktop";

// Shown under the live switch after turning on was refused.
inline constexpr std::string_view PERMISSION_HINT =
    "Enable Imlovar in System Settings \u2192 Accessibility, then toggle again.";

// ~/Library/Application Support/uz.imlovar.desktop, not created here; the home directory is
// $HOME when set and not empty, else the user database's. Absent when neither is known.
std::optional<std::filesystem::path> config_directory();

inline std::string_view permission_hint() { return PERMISSION_HINT; }

}  // namespace imlovar::platform::macos
