// The tray icon: the program's permanent place in the desktop's panel. It shows the icon, runs
// the activation handler on a left click and opens its menu on a right click for as long as it
// lives. Having no tray at all is not an error: the icon waits for one to appear.
#pragma once

namespace imlovar::shell::tray {

class Tray {
 public:
  virtual ~Tray() = default;  // the icon leaves the panel
};

}  // namespace imlovar::shell::tray
