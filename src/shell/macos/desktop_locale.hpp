// The user's language as a Mac keeps it: the preferred languages of System Settings (Core
// Foundation), and the catalogs inside the application bundle.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace imlovar::shell::macos {

// The user's preferred languages, most wanted first ("uz-Latn-UZ", "ru-RU", "en-US"); empty when
// the system gives none.
std::vector<std::string> preferred_languages();

// Contents/Resources/locale of the bundle that holds `executable` (Contents/MacOS/<name>); the
// folder need not exist (a program run outside a bundle has none).
std::filesystem::path bundled_catalogs(const std::filesystem::path& executable);

}  // namespace imlovar::shell::macos
