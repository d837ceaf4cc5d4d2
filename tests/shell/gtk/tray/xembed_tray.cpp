#include "xembed_tray.hpp"

#include <stdexcept>
#include <string>

namespace imlovar::shell::gtk::tray::testing {
namespace {

constexpr long SYSTEM_TRAY_REQUEST_DOCK = 0;
constexpr long XEMBED_EMBEDDED_NOTIFY = 0;

}  // namespace

XEmbedTray::XEmbedTray() {
  display_ = XOpenDisplay(nullptr);
  if (display_ == nullptr) throw std::runtime_error("no display");
  const int screen = DefaultScreen(display_);
  const Window root = RootWindow(display_, screen);
  manager_ = XCreateSimpleWindow(display_, root, 0, 0, 1, 1, 0, 0, 0);
  opcode_ = XInternAtom(display_, "_NET_SYSTEM_TRAY_OPCODE", False);
  xembed_ = XInternAtom(display_, "_XEMBED", False);
  Atom selection =
      XInternAtom(display_, ("_NET_SYSTEM_TRAY_S" + std::to_string(screen)).c_str(), False);
  XSetSelectionOwner(display_, selection, manager_, CurrentTime);

  XEvent announce{};
  announce.xclient.type = ClientMessage;
  announce.xclient.window = root;
  announce.xclient.message_type = XInternAtom(display_, "MANAGER", False);
  announce.xclient.format = 32;
  announce.xclient.data.l[0] = CurrentTime;
  announce.xclient.data.l[1] = static_cast<long>(selection);
  announce.xclient.data.l[2] = static_cast<long>(manager_);
  XSendEvent(display_, root, False, StructureNotifyMask, &announce);
  XSync(display_, False);
}

XEmbedTray::~XEmbedTray() {
  XDestroyWindow(display_, manager_);
  XCloseDisplay(display_);
}

void XEmbedTray::process() {
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if (event.type == ClientMessage && event.xclient.message_type == opcode_ &&
        event.xclient.data.l[1] == SYSTEM_TRAY_REQUEST_DOCK) {
      dock(static_cast<Window>(event.xclient.data.l[2]));
    }
  }
}

void XEmbedTray::dock(Window icon) {
  for (Window docked : icons_) {
    if (docked == icon) return;
  }
  const Window root = DefaultRootWindow(display_);
  Window slot = XCreateSimpleWindow(display_, root, 100, 100 + 40 * static_cast<int>(icons_.size()),
                                    32, 32, 0, 0, 0);
  XMapWindow(display_, slot);
  XReparentWindow(display_, icon, slot, 0, 0);
  XResizeWindow(display_, icon, 32, 32);
  XEvent notify{};
  notify.xclient.type = ClientMessage;
  notify.xclient.window = icon;
  notify.xclient.message_type = xembed_;
  notify.xclient.format = 32;
  notify.xclient.data.l[0] = CurrentTime;
  notify.xclient.data.l[1] = XEMBED_EMBEDDED_NOTIFY;
  notify.xclient.data.l[3] = static_cast<long>(slot);
  notify.xclient.data.l[4] = 0;
  XSendEvent(display_, icon, False, NoEventMask, &notify);
  XMapWindow(display_, icon);
  XSync(display_, False);
  icons_.push_back(icon);
  slots_.push_back(slot);
}

bool XEmbedTray::any_icon_viewable() {
  for (std::size_t i = 0; i < icons_.size(); ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, icons_[i], &attributes) &&
        attributes.map_state == IsViewable) {
      slot_x_ = 100 + 16;
      slot_y_ = 100 + 40 * static_cast<int>(i) + 16;
      return true;
    }
  }
  return false;
}

}  // namespace imlovar::shell::gtk::tray::testing
