// Terminal applications by their bundle identifiers: typed words are left alone in them.
#pragma once

#include <array>
#include <string_view>

namespace imlovar::platform::macos {

// Compared exactly.
inline constexpr std::array<std::string_view, 2> TERMINAL_BUNDLE_IDS = {
    "com.apple.Terminal",
    "com.googlecode.iterm2",
};

}  // namespace imlovar::platform::macos
