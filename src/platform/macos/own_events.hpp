// How the backend knows its own synthetic events, and the key that carries posted text.
#pragma once

#include <CoreGraphics/CoreGraphics.h>

#include <cstdint>

namespace imlovar::platform::macos {

// Written into the event-source user-data field of every event we post; the keyboard source
// passes over events that carry it. Any fixed non-zero value will do: these are the bytes
// "Imlovar!".
inline constexpr std::int64_t OWN_EVENT_TAG = 0x496D6C6F76617221;

// The key whose events carry typed text in their Unicode string.
inline constexpr CGKeyCode TEXT_KEY_CODE = 0;

}  // namespace imlovar::platform::macos
