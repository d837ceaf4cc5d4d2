// How the backend knows its own synthetic events, and the key codes it posts.
#pragma once

#include <CoreGraphics/CoreGraphics.h>

#include <cstdint>

namespace imlovar::platform::macos {

// Written into the event-source user-data field of every event we post; the keyboard tap passes
// over events that carry it. Any fixed non-zero value will do: these are the bytes "Imlovar!".
inline constexpr std::int64_t OWN_EVENT_TAG = 0x496D6C6F76617221;

// Virtual key codes.
inline constexpr CGKeyCode BACKSPACE_KEY_CODE = 51;  // Delete (backspace)
inline constexpr CGKeyCode TEXT_KEY_CODE = 0;        // carries typed text in its Unicode string

}  // namespace imlovar::platform::macos
