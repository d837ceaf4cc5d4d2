#include "shell/macos/status_click.hpp"

namespace imlovar::shell::macos {

StatusItemAction action_for(const StatusItemClick& click) {
  const bool secondary =
      click.button == MouseButton::Right || (click.button == MouseButton::Left && click.control);
  if (secondary) {
    return click.phase == ButtonPhase::Down ? StatusItemAction::OpenMenu : StatusItemAction::None;
  }
  if (click.button == MouseButton::Left && click.phase == ButtonPhase::Up) {
    return StatusItemAction::TogglePanel;
  }
  return StatusItemAction::None;
}

}  // namespace imlovar::shell::macos
