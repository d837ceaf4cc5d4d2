// RAII owners for the GLib and GObject handles of the backend.
#pragma once

#include <glib-object.h>

#include <memory>

namespace imlovar::platform::ibus {

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
// Owns one reference; adopt a new object (sunk if it was floating) or one taken with g_object_ref.
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct MainContextUnref {
  void operator()(GMainContext* context) const { g_main_context_unref(context); }
};
using MainContextPtr = std::unique_ptr<GMainContext, MainContextUnref>;

struct MainLoopUnref {
  void operator()(GMainLoop* loop) const { g_main_loop_unref(loop); }
};
using MainLoopPtr = std::unique_ptr<GMainLoop, MainLoopUnref>;

struct GFree {
  void operator()(gpointer data) const { g_free(data); }
};
using GCharPtr = std::unique_ptr<gchar, GFree>;

struct GErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

}  // namespace imlovar::platform::ibus
