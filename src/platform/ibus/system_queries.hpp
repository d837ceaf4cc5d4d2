// The guard's and live mode's questions on IBus, answered from what the daemon told our engine,
// and from AT-SPI where the session has an accessibility bus.
#pragma once

#include <memory>

#include "live/platform.hpp"
#include "platform/ibus/daemon_control.hpp"
#include "platform/ibus/engine_service.hpp"
#include "platform/linux/focus_tracker.hpp"

namespace imlovar::platform::ibus {

class EngineQueries final : public live::SystemQueries {
 public:
  // With `daemon`, the daemon must also know our engines for the permission to count.
  explicit EngineQueries(std::shared_ptr<EngineService> service,
                         std::shared_ptr<const DaemonControl> daemon = nullptr);

  // Starts following the AT-SPI focus for the password question (once live transform runs).
  void follow_focus() { focus_tracker_.start(); }

  // The focused field's content purpose is PASSWORD or PIN, or AT-SPI says the focused object
  // is password text (for clients that do not tell IBus their field's purpose).
  bool secure_input_enabled() override;
  // TERMINAL_APP_ID while a terminal field has the focus; otherwise absent (a client's name is
  // not an application id to compare).
  std::optional<std::string> frontmost_app_id() override;
  // Changes with every focus change and field reset our engine is told of, and with every focus
  // move AT-SPI reports.
  std::optional<std::uint64_t> focus_token() override;
  // The bus answers, this process is the engines' factory, the daemon knows our engines (a
  // daemon started before they were installed does not), and one of our engines is the
  // desktop's current input source (the daemon's global engine, or it has a field) or in the
  // user's list of input sources.
  bool accessibility_trusted() override;
  // GNOME's keyboard settings, where input sources are added, when that is what runs and the
  // daemon knows our engines (until then the settings cannot list them).
  void open_accessibility_settings() override;

  linux::FocusTracker& focus_tracker() { return focus_tracker_; }

 private:
  bool daemon_lacks_our_engines() const;

  std::shared_ptr<EngineService> service_;
  std::shared_ptr<const DaemonControl> daemon_;
  linux::FocusTracker focus_tracker_;
};

// Starts `gnome-control-center keyboard` when the desktop is GNOME and the program is installed;
// without a shell, not waited for, failures ignored. False when nothing was started.
bool open_keyboard_settings();

}  // namespace imlovar::platform::ibus
