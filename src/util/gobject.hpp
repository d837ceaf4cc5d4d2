// Owners for GObject and GLib handles, so that every handle is released exactly once.
#pragma once

#include <glib-object.h>

#include <utility>

#include "util/c_handle.hpp"

namespace imlovar::util {

// A strong reference to a GObject. How it came by its reference is said where it is made:
// `adopt` takes over a reference the caller already owns (the result of a `_new` function),
// `ref` adds one of its own, `ref_sink` takes over a floating reference (GTK widgets) or adds one.
template <class T>
class GObjectPtr {
 public:
  GObjectPtr() = default;
  static GObjectPtr adopt(T* object) { return GObjectPtr(object); }
  static GObjectPtr ref(T* object) {
    if (object != nullptr) g_object_ref(object);
    return GObjectPtr(object);
  }
  static GObjectPtr ref_sink(T* object) {
    if (object != nullptr) g_object_ref_sink(object);
    return GObjectPtr(object);
  }

  GObjectPtr(const GObjectPtr& other) : object_(other.object_) {
    if (object_ != nullptr) g_object_ref(object_);
  }
  GObjectPtr(GObjectPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  GObjectPtr& operator=(GObjectPtr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~GObjectPtr() { reset(); }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  void reset() {
    if (object_ != nullptr) g_object_unref(std::exchange(object_, nullptr));
  }

 private:
  explicit GObjectPtr(T* object) : object_(object) {}
  T* object_ = nullptr;
};

using GCharPtr = UniqueCPtr<gchar, g_free>;
using GErrorPtr = UniqueCPtr<GError, g_error_free>;
using GBytesPtr = UniqueCPtr<GBytes, g_bytes_unref>;
using GUriPtr = UniqueCPtr<GUri, g_uri_unref>;
using GVariantPtr = UniqueCPtr<GVariant, g_variant_unref>;
using GMainContextPtr = UniqueCPtr<GMainContext, g_main_context_unref>;
using GMainLoopPtr = UniqueCPtr<GMainLoop, g_main_loop_unref>;
using GSourcePtr = UniqueCPtr<GSource, g_source_unref>;

}  // namespace imlovar::util
