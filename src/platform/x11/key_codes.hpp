// Translation between X keysyms and the key-code numbers of the portable classifier.
#pragma once

#include <cstdint>

#include <xkbcommon/xkbcommon.h>

namespace imlovar::platform::x11 {

// The classifier's number for a key that produced `keysym`; 0 for keys it does not name.
std::int64_t classifier_key_code(xkb_keysym_t keysym);

// Modifier and layout-switching keys (Shift, Control, Alt, Super, AltGr, Caps Lock, group
// switches): they change what other keys type and type nothing themselves.
bool is_modifier_keysym(xkb_keysym_t keysym);

// The keysym that posts the classifier's key `key_code`; XKB_KEY_NoSymbol when there is none.
xkb_keysym_t keysym_for_classifier_key(std::int64_t key_code);

}  // namespace imlovar::platform::x11
