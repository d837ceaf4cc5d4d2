// The keycodes this process binds to characters the keymap lacks. Each spare keycode holds one
// character in both cases (Shift gives the upper case) and keeps it; a new missing character
// takes a free keycode, and only once all are taken the least recently used one is rebound.
// One keycode rebound again and again within a burst would make applications, which read the
// keymap when they handle a key, type the last binding for every such character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <xkbcommon/xkbcommon.h>

#include "platform/x11/key_positions.hpp"

namespace imlovar::platform::x11 {

class SpareKeys {
 public:
  static constexpr std::size_t MAX_KEYS = 16;

  struct Choice {
    KeyPosition position;
    bool bind = false;  // the keycode must be bound to `lower` and `upper` first
    xkb_keysym_t lower = 0;
    xkb_keysym_t upper = 0;
  };

  // Where to type `keysym`, given the keycodes that are free in the keymap; absent when there
  // is no spare keycode at all.
  std::optional<Choice> choose(xkb_keysym_t keysym, const std::vector<std::uint8_t>& unused);

  // After a keymap change: keycodes that were emptied are bound again when next needed; a
  // keycode another program bound to a character of its own is given up (it may be typing with
  // it this moment). `bound(keycode)` reads a keycode's first keysym.
  void keep_only_bound(const std::function<xkb_keysym_t(std::uint8_t)>& bound);

  const std::vector<std::uint8_t>& keycodes() const { return keycodes_; }
  // The keycodes that hold one of our characters now.
  std::vector<std::uint8_t> bound_keycodes() const;
  // True when every keycode from `first` on, `count` of them, is a spare one.
  bool covers(std::uint8_t first, std::uint8_t count) const;

 private:
  struct Entry {
    xkb_keysym_t lower = 0;
    xkb_keysym_t upper = 0;
    std::uint64_t last_used = 0;
  };

  std::vector<std::uint8_t> keycodes_;
  std::vector<Entry> entries_;  // parallel to keycodes_
  std::uint64_t clock_ = 0;
};

}  // namespace imlovar::platform::x11
