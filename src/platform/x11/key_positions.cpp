#include "platform/x11/key_positions.hpp"

#include <algorithm>

#include <xkbcommon/xkbcommon-keysyms.h>

#include "platform/x11/key_codes.hpp"

namespace imlovar::platform::x11 {
namespace {

// A modifier held for a chord; lock keys are left out, pressing them again would toggle them.
bool is_held_modifier(xkb_keysym_t keysym) {
  switch (keysym) {
    case XKB_KEY_Caps_Lock:
    case XKB_KEY_Shift_Lock:
    case XKB_KEY_Num_Lock:
      return false;
    default:
      return is_modifier_keysym(keysym) && (keysym < XKB_KEY_ISO_Lock || keysym > XKB_KEY_ISO_Last_Group_Lock ||
                                            keysym == XKB_KEY_ISO_Level3_Shift || keysym == XKB_KEY_ISO_Level5_Shift);
  }
}

// Whether `level` is reached with no modifier (0) or with Shift alone (1); -1 otherwise.
int shift_needed(xkb_keymap* keymap, xkb_keycode_t keycode, xkb_layout_index_t layout, xkb_level_index_t level,
                 xkb_mod_mask_t shift) {
  xkb_mod_mask_t masks[16];
  const std::size_t count = xkb_keymap_key_get_mods_for_level(keymap, keycode, layout, level, masks, 16);
  const auto end = masks + std::min<std::size_t>(count, 16);
  if (std::find(masks, end, 0u) != end) return 0;
  if (std::find(masks, end, shift) != end) return 1;
  return -1;
}

}  // namespace

void KeyPositions::build(xkb_keymap* keymap, const std::vector<std::uint8_t>& reserved) {
  positions_.clear();
  std::fill(modifier_keys_.begin(), modifier_keys_.end(), false);
  unused_.clear();
  const xkb_mod_index_t shift_index = xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_SHIFT);
  const xkb_mod_mask_t shift = shift_index == XKB_MOD_INVALID ? 0 : xkb_mod_mask_t{1} << shift_index;
  const xkb_keycode_t last = std::min<xkb_keycode_t>(xkb_keymap_max_keycode(keymap), 255);
  for (xkb_keycode_t keycode = xkb_keymap_min_keycode(keymap); keycode <= last; ++keycode) {
    if (std::find(reserved.begin(), reserved.end(), keycode) != reserved.end()) continue;
    const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap, keycode);
    bool has_symbol = false;
    for (xkb_layout_index_t layout = 0; layout < layouts; ++layout) {
      const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap, keycode, layout);
      for (xkb_level_index_t level = 0; level < levels; ++level) {
        const xkb_keysym_t* syms = nullptr;
        const int count = xkb_keymap_key_get_syms_by_level(keymap, keycode, layout, level, &syms);
        if (count <= 0) continue;
        has_symbol = true;
        if (level == 0 && is_held_modifier(syms[0])) modifier_keys_[keycode] = true;
        if (count != 1) continue;
        const int needs_shift = shift_needed(keymap, keycode, layout, level, shift);
        if (needs_shift < 0) continue;
        const auto group = layouts == 1 ? KeyPosition::ANY_GROUP : static_cast<std::uint8_t>(layout);
        auto& known = positions_[syms[0]];
        const bool seen = std::any_of(known.begin(), known.end(), [&](const KeyPosition& p) { return p.group == group; });
        if (!seen) known.push_back({static_cast<std::uint8_t>(keycode), group, needs_shift == 1});
      }
    }
    if (!has_symbol) unused_.push_back(static_cast<std::uint8_t>(keycode));
  }
  std::reverse(unused_.begin(), unused_.end());
}

std::optional<KeyPosition> KeyPositions::find(xkb_keysym_t keysym, std::uint8_t group) const {
  const auto found = positions_.find(keysym);
  if (found == positions_.end() || found->second.empty()) return std::nullopt;
  for (const auto& position : found->second) {
    if (position.group == group || position.group == KeyPosition::ANY_GROUP) return position;
  }
  return found->second.front();
}

bool KeyPositions::is_modifier_key(std::uint8_t keycode) const { return modifier_keys_[keycode]; }

}  // namespace imlovar::platform::x11
