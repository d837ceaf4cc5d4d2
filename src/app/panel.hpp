// The panel window's behaviour: toggling, hiding on focus loss, showing on a second launch.
#pragma once

#include "shell/application.hpp"

namespace imlovar::app {

inline constexpr std::string_view PANEL_LABEL = "main";

// Hides the panel when it is visible; otherwise shows and focuses it. Failures are ignored.
void toggle_panel(shell::Window& panel);

// Shows and focuses the panel when it still exists.
void show_panel(shell::Application& application);

// The window-event listener: a window that loses the keyboard focus is hidden.
void on_window_event(shell::Window& window, shell::WindowEvent event);

// The run-event callback: launching the application again shows and focuses the panel.
void on_run_event(shell::Application& application, shell::RunEvent event);

}  // namespace imlovar::app
