// Where each keysym sits in a keymap (keycode, layout group, Shift or not), for typing text.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include <xkbcommon/xkbcommon.h>

namespace imlovar::platform::x11 {

struct KeyPosition {
  static constexpr std::uint8_t ANY_GROUP = 0xff;  // the key has one group, reached from every group
  std::uint8_t keycode = 0;
  std::uint8_t group = ANY_GROUP;
  bool shift = false;
};

class KeyPositions {
 public:
  // Reads `keymap`, leaving out `reserved` (the spare keycodes this process binds itself).
  void build(xkb_keymap* keymap, const std::vector<std::uint8_t>& reserved);

  // A position typing `keysym` with at most Shift; one in `group` (or reached from it) first.
  std::optional<KeyPosition> find(xkb_keysym_t keysym, std::uint8_t group) const;
  // The keycodes that have no keysym at all, highest first.
  const std::vector<std::uint8_t>& unused_keycodes() const { return unused_; }
  // True when `keycode`'s first level is a modifier key (Shift, Control, Alt, Super, AltGr).
  bool is_modifier_key(std::uint8_t keycode) const;

 private:
  std::unordered_map<xkb_keysym_t, std::vector<KeyPosition>> positions_;
  std::vector<bool> modifier_keys_ = std::vector<bool>(256, false);
  std::vector<std::uint8_t> unused_;
};

}  // namespace imlovar::platform::x11
