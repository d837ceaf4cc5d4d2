// The one remembered setting: whether live transform was on ("live-transform.json").
#pragma once

#include <filesystem>
#include <optional>

#include "live/app.hpp"

namespace imlovar::live {

inline constexpr std::string_view SETTINGS_FILE_NAME = "live-transform.json";
inline constexpr std::string_view APP_IDENTIFIER = "uz.imlovar.desktop";

// The settings file's path in the platform's configuration folder; creates the folder. Nothing
// when the platform knows no such folder (no home directory).
std::optional<std::filesystem::path> config_path(App& app);

// Records the state. False when the next start will not follow it: the file could not be
// written (a read-only folder, a directory or a device at its path, no home directory).
bool save_enabled(App& app, bool enabled);

// True when the file is a regular file holding a JSON object whose "enabled" is true; anything
// else, and every failure, reads as off. Never waits (a FIFO at the path reads as off).
bool config_enabled(App& app);

// The word guard's switch ("Leave English and Russian words as typed"), in a file of its own
// beside the setting: on unless the file says {"enabled":false}. Saving answers whether the next
// start will follow the choice.
inline constexpr std::string_view WORD_GUARD_FILE_NAME = "word-guard.json";
bool save_word_guard(App& app, bool enabled);
bool word_guard_enabled(App& app);

// Reads the kept words once, from "kept-words.json" in the same folder as the setting.
void load_kept_words(App& app);

}  // namespace imlovar::live
