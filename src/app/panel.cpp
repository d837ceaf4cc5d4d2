#include "app/panel.hpp"

namespace imlovar::app {

void toggle_panel(shell::Window& panel) {
  if (panel.is_visible().value_or(false)) {
    panel.hide();
    return;
  }
  panel.show();
  panel.focus();
}

void show_panel(shell::Application& application) {
  if (shell::Window* panel = application.window(PANEL_LABEL)) {
    panel->show();
    panel->focus();
  }
}

void on_window_event(shell::Window& window, shell::WindowEvent event) {
  if (event == shell::WindowEvent::FocusLost) window.hide();
}

void on_run_event(shell::Application& application, shell::RunEvent event) {
  if (event == shell::RunEvent::Reopen) show_panel(application);
}

}  // namespace imlovar::app
