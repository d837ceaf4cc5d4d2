// RAII owners for the X11 and xkbcommon handles of the backend.
#pragma once

#include <unistd.h>

#include <memory>
#include <utility>

#include <X11/Xlib.h>
#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon.h>

namespace imlovar::platform::x11 {

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

struct XcbDisconnect {
  void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
// xcb_connect never answers null: check xcb_connection_has_error.
using XcbConnectionPtr = std::unique_ptr<xcb_connection_t, XcbDisconnect>;

struct XkbContextUnref {
  void operator()(xkb_context* context) const { xkb_context_unref(context); }
};
using XkbContextPtr = std::unique_ptr<xkb_context, XkbContextUnref>;

struct XkbKeymapUnref {
  void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
};
using XkbKeymapPtr = std::unique_ptr<xkb_keymap, XkbKeymapUnref>;

struct XkbStateUnref {
  void operator()(xkb_state* state) const { xkb_state_unref(state); }
};
using XkbStatePtr = std::unique_ptr<xkb_state, XkbStateUnref>;

struct XFreeDeleter {
  void operator()(void* data) const { XFree(data); }
};
template <typename T>
using XFreePtr = std::unique_ptr<T, XFreeDeleter>;

class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { reset(); }

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

// Opens the display named by DISPLAY; null when there is none.
inline DisplayPtr open_display() { return DisplayPtr(XOpenDisplay(nullptr)); }

}  // namespace imlovar::platform::x11
