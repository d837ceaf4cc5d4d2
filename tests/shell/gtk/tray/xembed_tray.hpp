// A minimal XEmbed system tray (the freedesktop system tray protocol) on a connection of its own:
// it takes the tray selection, accepts dock requests and embeds each icon in a 32 × 32 slot.
#pragma once

#include <X11/Xlib.h>

#include <vector>

namespace imlovar::shell::gtk::tray::testing {

class XEmbedTray {
 public:
  XEmbedTray();
  ~XEmbedTray();
  // Handles the events that have arrived; call it while pumping the main loop.
  void process();
  // The docked icons' windows.
  const std::vector<Window>& icons() const { return icons_; }
  // Whether a docked icon is on screen; its slot's middle is then at (slot_x, slot_y).
  bool any_icon_viewable();
  int slot_x() const { return slot_x_; }
  int slot_y() const { return slot_y_; }

 private:
  void dock(Window icon);
  Display* display_ = nullptr;
  Window manager_ = 0;
  Atom opcode_ = 0;
  Atom xembed_ = 0;
  std::vector<Window> icons_;
  std::vector<Window> slots_;
  int slot_x_ = 0;
  int slot_y_ = 0;
};

}  // namespace imlovar::shell::gtk::tray::testing
