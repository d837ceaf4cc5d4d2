// The global-shortcut service: system-wide hot keys that reach the program whatever has the focus.
#pragma once

#include <functional>
#include <string>

#include "util/result.hpp"

namespace imlovar::shell::hotkey {

namespace modifier {
inline constexpr unsigned ALT = 1u << 0;
inline constexpr unsigned SHIFT = 1u << 1;
inline constexpr unsigned CONTROL = 1u << 2;
inline constexpr unsigned SUPER = 1u << 3;
}  // namespace modifier

// A hot key named by key position, so the same physical key fires under every layout. Positions
// use the XKB key names of an ANSI keyboard ("AC01" is where A sits).
struct Shortcut {
  unsigned modifiers = 0;
  std::string key_position;
  bool operator==(const Shortcut&) const = default;
};

// Alt+Shift and the key at A's place: opens and closes the panel.
Shortcut panel_shortcut();

// "Alt+Shift+<AC01>", for error texts.
std::string describe(const Shortcut& shortcut);

enum class ShortcutState { Pressed, Released };

class GlobalShortcuts {
 public:
  // Called on the main thread once per press (held keys do not repeat it) and once per release.
  using Handler = std::function<void(const Shortcut&, ShortcutState)>;

  virtual ~GlobalShortcuts() = default;  // releases every registered shortcut

  // Fails when the shortcut cannot be registered (for example another program holds it).
  virtual util::Status register_shortcut(const Shortcut& shortcut) = 0;
};

}  // namespace imlovar::shell::hotkey
