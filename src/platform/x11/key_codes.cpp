#include "platform/x11/key_codes.hpp"

#include <array>
#include <utility>

#include <xkbcommon/xkbcommon-keysyms.h>

namespace imlovar::platform::x11 {
namespace {

// The first entry of each key code is the keysym used to post it.
constexpr std::array<std::pair<xkb_keysym_t, std::int64_t>, 28> KEYSYM_CODES{{
    {XKB_KEY_BackSpace, 51},
    {XKB_KEY_Return, 36},
    {XKB_KEY_Tab, 48},
    {XKB_KEY_ISO_Left_Tab, 48},
    {XKB_KEY_Escape, 53},
    {XKB_KEY_KP_Enter, 76},
    {XKB_KEY_Home, 115},
    {XKB_KEY_KP_Home, 115},
    {XKB_KEY_Prior, 116},
    {XKB_KEY_KP_Prior, 116},
    {XKB_KEY_Delete, 117},
    {XKB_KEY_KP_Delete, 117},
    {XKB_KEY_F4, 118},
    {XKB_KEY_End, 119},
    {XKB_KEY_KP_End, 119},
    {XKB_KEY_F2, 120},
    {XKB_KEY_Next, 121},
    {XKB_KEY_KP_Next, 121},
    {XKB_KEY_Left, 123},
    {XKB_KEY_KP_Left, 123},
    {XKB_KEY_Right, 124},
    {XKB_KEY_KP_Right, 124},
    {XKB_KEY_Down, 125},
    {XKB_KEY_KP_Down, 125},
    {XKB_KEY_Up, 126},
    {XKB_KEY_KP_Up, 126},
    {XKB_KEY_Linefeed, 36},
    {XKB_KEY_KP_Tab, 48},
}};

}  // namespace

std::int64_t classifier_key_code(xkb_keysym_t keysym) {
  for (const auto& [sym, code] : KEYSYM_CODES) {
    if (sym == keysym) return code;
  }
  return 0;
}

bool is_modifier_keysym(xkb_keysym_t keysym) {
  return (keysym >= XKB_KEY_Shift_L && keysym <= XKB_KEY_Hyper_R) ||        // Shift ... Hyper
         (keysym >= XKB_KEY_ISO_Lock && keysym <= XKB_KEY_ISO_Last_Group_Lock) ||  // AltGr, group keys
         keysym == XKB_KEY_Mode_switch || keysym == XKB_KEY_Num_Lock;
}

xkb_keysym_t keysym_for_classifier_key(std::int64_t key_code) {
  if (key_code == 0) return XKB_KEY_NoSymbol;
  for (const auto& [sym, code] : KEYSYM_CODES) {
    if (code == key_code) return sym;
  }
  return XKB_KEY_NoSymbol;
}

}  // namespace imlovar::platform::x11
