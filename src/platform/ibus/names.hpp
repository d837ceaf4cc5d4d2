// Names the IBus daemon knows us by; packaging/ibus/imlovar.xml.in declares the same.
#pragma once

#include <array>
#include <string_view>

namespace imlovar::platform::ibus {

// The component's bus name: whoever owns it on the IBus bus is the engines' factory.
inline constexpr std::string_view COMPONENT_NAME = "uz.imlovar.desktop.IBus";

// One engine per keyboard layout, so the user switches script without leaving our engine: the
// desktop applies the layout an engine declares when its input source is chosen.
inline constexpr std::string_view CYRILLIC_ENGINE = "imlovar-cyrillic";  // layout uz
inline constexpr std::string_view LATIN_ENGINE = "imlovar-latin";        // layout us
inline constexpr std::array<std::string_view, 2> ENGINE_NAMES = {CYRILLIC_ENGINE, LATIN_ENGINE};

// The front-application id reported while a terminal field has the focus.
inline constexpr std::string_view TERMINAL_APP_ID = "ibus:terminal";

}  // namespace imlovar::platform::ibus
