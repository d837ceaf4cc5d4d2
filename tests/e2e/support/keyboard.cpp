#include "support/keyboard.hpp"

#include <X11/XKBlib.h>

#include "support/process.hpp"

namespace imlovar::e2e {

int keyboard_groups(Display* display) {
  XkbDescPtr keyboard = XkbAllocKeyboard();
  if (keyboard == nullptr) return 0;
  int groups = 0;
  if (XkbGetControls(display, XkbAllControlsMask, keyboard) == Success && keyboard->ctrls != nullptr) {
    groups = keyboard->ctrls->num_groups;
  }
  XkbFreeKeyboard(keyboard, 0, True);
  return groups;
}

int set_layouts(Display* display, const std::string& layouts) {
  run({"setxkbmap", "-layout", layouts});
  return keyboard_groups(display);
}

void lock_group(Display* display, unsigned group) {
  XkbLockGroup(display, XkbUseCoreKbd, group);
  XSync(display, False);
}

}  // namespace imlovar::e2e
