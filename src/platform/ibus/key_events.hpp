// Key presses as the IBus daemon hands them to an engine (keyval, hardware keycode, modifier
// state), turned into the live pipeline's key events.
#pragma once

#include <cstdint>
#include <optional>

#include "live/platform.hpp"

namespace imlovar::platform::ibus {

// One translated press. `event()` views into this object, so keep it alive while the event is used.
struct PressedKey {
  std::int64_t key_code = 0;
  bool command = false;
  bool control = false;
  char32_t character = 0;  // 0: the key produced no character

  live::KeyEvent event() const;
};

// The classifier's number for a keyval (0 for keys it does not name).
std::int64_t classifier_key_code(std::uint32_t keyval);

// Absent for what the pipeline never sees: releases, presses of modifier keys alone, and keys
// that an engine forwarded (our own BackSpaces, should a client pass them back).
std::optional<PressedKey> translate_key(std::uint32_t keyval, std::uint32_t state);

}  // namespace imlovar::platform::ibus
