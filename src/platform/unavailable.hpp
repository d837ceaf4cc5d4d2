// The backend of a session where live transform cannot run: it never observes a key, so
// switching live transform on is refused as without permission.
#pragma once

#include <memory>

#include "i18n/translate.hpp"
#include "live/platform.hpp"

namespace imlovar::platform {

inline constexpr std::string_view NO_BACKEND_HINT =
    i18n::tr_later("Live transform cannot run in this session: it needs an X11 session.");

// `config_directory`: where the live-transform setting is still kept.
std::unique_ptr<live::Platform> make_unavailable_platform(
    std::optional<std::filesystem::path> config_directory);

}  // namespace imlovar::platform
