// Which live backend serves the session, from what the session says about itself.
#pragma once

namespace imlovar::platform {

enum class Backend { X11, IBus };

struct Session {
  bool wayland = false;         // $WAYLAND_DISPLAY is set, or $XDG_SESSION_TYPE is "wayland"
  bool ibus_reachable = false;  // an IBus daemon answers at the session's IBus address
  // The user has added one of our engines to their input sources (the desktop's list, or IBus's
  // own where no desktop keeps one).
  bool imlovar_input_source = false;
};

// Under Wayland no program may watch or post the keys of others: our input-method engine is the
// way, wherever IBus runs. Under X11 the X11 backend sees every key of every client without the
// user changing anything, so it serves, unless the user has chosen our engine as an input
// source: then that engine must work, and only the process that serves it may observe keys.
Backend choose_backend(const Session& session);

// $WAYLAND_DISPLAY is set (not empty), or $XDG_SESSION_TYPE is "wayland".
bool wayland_session();

}  // namespace imlovar::platform
