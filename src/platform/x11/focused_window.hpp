// The WM_CLASS class of the focused top-level window, on a connection of its own. The answer is
// kept until the focus changes: this connection listens for focus changes on every top-level
// window and for _NET_ACTIVE_WINDOW, so a key press costs one non-blocking read while the focus
// stays. XCB returns errors with the replies, so a window that vanishes meanwhile is just not found.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <xcb/xcb.h>

#include "platform/x11/x11_handles.hpp"

namespace imlovar::platform::x11 {

class FocusedWindow {
 public:
  FocusedWindow();

  // Any thread. Absent when there is no display, no focused window or no class.
  std::optional<std::string> app_class();
  // Any thread. The focused top-level window; 0 when there is none.
  std::uint32_t top_level_window();

 private:
  void watch_top_levels();
  void watch(xcb_window_t window);
  void take_events();
  xcb_window_t focused_window();
  xcb_window_t top_level(xcb_window_t window);
  std::optional<std::string> class_of(xcb_window_t window);
  std::optional<std::string> class_of_top_level(xcb_window_t top);

  std::mutex mutex_;
  XcbConnectionPtr connection_;
  xcb_window_t root_ = 0;
  xcb_atom_t active_window_atom_ = 0;
  bool active_window_valid_ = false;  // the cached _NET_ACTIVE_WINDOW is current
  xcb_window_t active_window_ = 0;
  bool cache_valid_ = false;  // no focus change seen since the answer was found
  std::optional<std::string> cached_class_;
  xcb_window_t cached_top_ = 0;

  // Brings the cached top level and its class up to date; the mutex is held.
  void refresh();
};

}  // namespace imlovar::platform::x11
