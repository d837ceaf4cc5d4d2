// What the program asks of the running ibus-daemon outside the engine service: whether it knows
// our engines, and, on the user's click only, a restart. Each call opens a short connection of
// its own (the engine service's bus belongs to the IBus thread) to the daemon's current address,
// which changes when the daemon restarts.
#pragma once

#include <optional>
#include <string>

namespace imlovar::platform::ibus {

class DaemonControl {
 public:
  // `address` fixed (IBUS_ADDRESS), or empty to read it each time from `address_file`, the file
  // the daemon writes its address into.
  DaemonControl(std::string address, std::string address_file);

  // The one for this session: reads what libibus would, once. Call it before any IBus thread
  // starts (libibus computes the file's name without a lock).
  static DaemonControl for_session();

  // The daemon lists our engines, i.e. it read our component when it started. Nothing when no
  // daemon answers.
  std::optional<bool> knows_our_engines() const;

  // Asks the daemon to restart itself; it reads the components again as it comes back. True
  // when the daemon took the request.
  bool restart() const;

 private:
  std::string current_address() const;

  std::string address_;
  std::string address_file_;
};

}  // namespace imlovar::platform::ibus
