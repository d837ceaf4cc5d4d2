#include "shell/hotkey/global_shortcuts.hpp"

namespace imlovar::shell::hotkey {

Shortcut panel_shortcut() { return {modifier::ALT | modifier::SHIFT, "AC01"}; }

std::string describe(const Shortcut& shortcut) {
  std::string text;
  if (shortcut.modifiers & modifier::CONTROL) text += "Control+";
  if (shortcut.modifiers & modifier::SUPER) text += "Super+";
  if (shortcut.modifiers & modifier::ALT) text += "Alt+";
  if (shortcut.modifiers & modifier::SHIFT) text += "Shift+";
  return text + "<" + shortcut.key_position + ">";
}

}  // namespace imlovar::shell::hotkey
