#include "support/keyboard.hpp"

#include <X11/XKBlib.h>

#include "support/process.hpp"

namespace imlovar::e2e {

int keyboard_groups(Display* display) {
  XkbDescPtr keyboard = XkbGetKeyboard(display, XkbControlsMask, XkbUseCoreKbd);
  if (keyboard == nullptr) return 0;
  const int groups = keyboard->ctrls != nullptr ? keyboard->ctrls->num_groups : 0;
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
