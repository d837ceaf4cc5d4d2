// Owners for the X11 and xkbcommon handles of the backend.
#pragma once

#include <X11/Xlib.h>
#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>

#include "util/c_handle.hpp"

namespace imlovar::platform::x11 {

using DisplayPtr = util::UniqueCPtr<Display, XCloseDisplay>;
// xcb_connect never answers null: check xcb_connection_has_error.
using XcbConnectionPtr = util::UniqueCPtr<xcb_connection_t, xcb_disconnect>;
using XkbContextPtr = util::UniqueCPtr<xkb_context, xkb_context_unref>;
using XkbKeymapPtr = util::UniqueCPtr<xkb_keymap, xkb_keymap_unref>;
using XkbStatePtr = util::UniqueCPtr<xkb_state, xkb_state_unref>;
template <typename T>
using XFreePtr = util::UniqueCPtr<T, XFree>;
// Replies of XCB, allocated with malloc.
template <typename T>
using XcbReplyPtr = util::UniqueCPtr<T, std::free>;

// Opens the display named by DISPLAY; null when there is none.
inline DisplayPtr open_display() { return DisplayPtr(XOpenDisplay(nullptr)); }

}  // namespace imlovar::platform::x11
