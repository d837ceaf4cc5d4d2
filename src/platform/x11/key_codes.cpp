#include "platform/x11/key_codes.hpp"

#include <array>
#include <utility>

#include <xkbcommon/xkbcommon-keysyms.h>

#include "live/platform.hpp"

namespace imlovar::platform::x11 {
namespace {

// The first entry of each key code is the keysym used to post it.
constexpr std::array<std::pair<xkb_keysym_t, std::int64_t>, 28> KEYSYM_CODES{{
    {XKB_KEY_BackSpace, live::key::BACKSPACE},
    {XKB_KEY_Return, live::key::RETURN},
    {XKB_KEY_Tab, live::key::TAB},
    {XKB_KEY_ISO_Left_Tab, live::key::TAB},
    {XKB_KEY_Escape, live::key::ESCAPE},
    {XKB_KEY_KP_Enter, live::key::KEYPAD_ENTER},
    {XKB_KEY_Home, live::key::HOME},
    {XKB_KEY_KP_Home, live::key::HOME},
    {XKB_KEY_Prior, live::key::PAGE_UP},
    {XKB_KEY_KP_Prior, live::key::PAGE_UP},
    {XKB_KEY_Delete, live::key::FORWARD_DELETE},
    {XKB_KEY_KP_Delete, live::key::FORWARD_DELETE},
    {XKB_KEY_F4, live::key::F4},
    {XKB_KEY_End, live::key::END},
    {XKB_KEY_KP_End, live::key::END},
    {XKB_KEY_F2, live::key::F2},
    {XKB_KEY_Next, live::key::PAGE_DOWN},
    {XKB_KEY_KP_Next, live::key::PAGE_DOWN},
    {XKB_KEY_Left, live::key::LEFT},
    {XKB_KEY_KP_Left, live::key::LEFT},
    {XKB_KEY_Right, live::key::RIGHT},
    {XKB_KEY_KP_Right, live::key::RIGHT},
    {XKB_KEY_Down, live::key::DOWN},
    {XKB_KEY_KP_Down, live::key::DOWN},
    {XKB_KEY_Up, live::key::UP},
    {XKB_KEY_KP_Up, live::key::UP},
    {XKB_KEY_Linefeed, live::key::RETURN},
    {XKB_KEY_KP_Tab, live::key::TAB},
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
