// What a click on the menu-bar item does: a left click, when the button is released, opens or
// closes the panel; a right click (or a Control-click, the Mac's secondary click) opens the menu
// as the button goes down, the way menu-bar menus open.
#pragma once

namespace imlovar::shell::macos {

enum class MouseButton { Left, Right, Other };
enum class ButtonPhase { Down, Up };

struct StatusItemClick {
  MouseButton button = MouseButton::Left;
  ButtonPhase phase = ButtonPhase::Up;
  bool control = false;  // the Control key was held
};

enum class StatusItemAction { None, TogglePanel, OpenMenu };

StatusItemAction action_for(const StatusItemClick& click);

}  // namespace imlovar::shell::macos
