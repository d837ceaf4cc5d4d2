#include "platform/ibus/key_events.hpp"

#include <ibus.h>

#include <array>
#include <utility>

namespace imlovar::platform::ibus {
namespace {

constexpr std::array<std::pair<std::uint32_t, std::int64_t>, 28> KEYVAL_CODES{{
    {IBUS_KEY_BackSpace, live::key::BACKSPACE},
    {IBUS_KEY_Return, live::key::RETURN},
    {IBUS_KEY_Linefeed, live::key::RETURN},
    {IBUS_KEY_Tab, live::key::TAB},
    {IBUS_KEY_ISO_Left_Tab, live::key::TAB},
    {IBUS_KEY_KP_Tab, live::key::TAB},
    {IBUS_KEY_Escape, live::key::ESCAPE},
    {IBUS_KEY_KP_Enter, live::key::KEYPAD_ENTER},
    {IBUS_KEY_Home, live::key::HOME},
    {IBUS_KEY_KP_Home, live::key::HOME},
    {IBUS_KEY_Prior, live::key::PAGE_UP},
    {IBUS_KEY_KP_Prior, live::key::PAGE_UP},
    {IBUS_KEY_Delete, live::key::FORWARD_DELETE},
    {IBUS_KEY_KP_Delete, live::key::FORWARD_DELETE},
    {IBUS_KEY_F4, live::key::F4},
    {IBUS_KEY_End, live::key::END},
    {IBUS_KEY_KP_End, live::key::END},
    {IBUS_KEY_F2, live::key::F2},
    {IBUS_KEY_Next, live::key::PAGE_DOWN},
    {IBUS_KEY_KP_Next, live::key::PAGE_DOWN},
    {IBUS_KEY_Left, live::key::LEFT},
    {IBUS_KEY_KP_Left, live::key::LEFT},
    {IBUS_KEY_Right, live::key::RIGHT},
    {IBUS_KEY_KP_Right, live::key::RIGHT},
    {IBUS_KEY_Down, live::key::DOWN},
    {IBUS_KEY_KP_Down, live::key::DOWN},
    {IBUS_KEY_Up, live::key::UP},
    {IBUS_KEY_KP_Up, live::key::UP},
}};

constexpr std::uint32_t COMMAND_MASKS =
    IBUS_MOD1_MASK | IBUS_MOD4_MASK | IBUS_SUPER_MASK | IBUS_META_MASK;

// Shift, Control, Alt, Super, Caps Lock and the group keys change what other keys do; like a
// key-down tap, the pipeline never sees them pressed alone.
bool is_modifier_keyval(std::uint32_t keyval) {
  return (keyval >= IBUS_KEY_Shift_L && keyval <= IBUS_KEY_Hyper_R) ||
         (keyval >= IBUS_KEY_ISO_Lock && keyval <= IBUS_KEY_ISO_Last_Group_Lock) ||
         keyval == IBUS_KEY_Mode_switch || keyval == IBUS_KEY_Num_Lock;
}

}  // namespace

live::KeyEvent PressedKey::event() const {
  live::KeyEvent event;
  event.key_code = key_code;
  event.command = command;
  event.control = control;
  if (character != 0) event.text = std::u32string_view(&character, 1);
  return event;
}

std::int64_t classifier_key_code(std::uint32_t keyval) {
  for (const auto& [value, code] : KEYVAL_CODES) {
    if (value == keyval) return code;
  }
  return 0;
}

std::optional<PressedKey> translate_key(std::uint32_t keyval, std::uint32_t state) {
  if ((state & (IBUS_RELEASE_MASK | IBUS_FORWARD_MASK)) != 0) return std::nullopt;
  if (is_modifier_keyval(keyval) || keyval == IBUS_KEY_VoidSymbol) return std::nullopt;
  PressedKey key;
  key.key_code = classifier_key_code(keyval);
  key.command = (state & COMMAND_MASKS) != 0;
  key.control = (state & IBUS_CONTROL_MASK) != 0;
  key.character = ibus_keyval_to_unicode(keyval);
  return key;
}

}  // namespace imlovar::platform::ibus
