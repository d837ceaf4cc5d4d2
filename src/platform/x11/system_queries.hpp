// The guard's and live mode's questions on X11.
#pragma once

#include "live/platform.hpp"
#include "platform/linux/focus_tracker.hpp"
#include "platform/x11/focused_window.hpp"

namespace imlovar::platform::x11 {

class X11Queries final : public live::SystemQueries {
 public:
  // Starts following the focus for the password question (once live transform runs).
  void follow_focus() { focus_tracker_.start(); }

  bool secure_input_enabled() override { return focus_tracker_.password_focused(); }
  std::optional<std::string> frontmost_app_id() override { return focused_window_.app_class(); }
  // The focused top-level window and the accessibility focus moves inside it.
  std::optional<std::uint64_t> focus_token() override {
    return (std::uint64_t{focused_window_.top_level_window()} << 32) ^ focus_tracker_.focus_moves();
  }
  // Observing and posting keys needs nothing but a display with RECORD and XTEST.
  bool accessibility_trusted() override;
  // X11 has no permission to grant and no settings page for it: nothing to open.
  void open_accessibility_settings() override {}

  linux::FocusTracker& focus_tracker() { return focus_tracker_; }

 private:
  linux::FocusTracker focus_tracker_;
  FocusedWindow focused_window_;
};

// A display with the RECORD and XTEST extensions is reachable.
bool record_and_xtest_available();

}  // namespace imlovar::platform::x11
