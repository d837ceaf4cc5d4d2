#include "platform/x11/focused_window.hpp"

#include <cstdlib>
#include <cstring>

namespace imlovar::platform::x11 {
namespace {

template <typename T>
using Reply = XcbReplyPtr<T>;

template <typename T>
Reply<T> reply(T* raw) {
  return Reply<T>(raw);
}

}  // namespace

FocusedWindow::FocusedWindow() {
  int screen_number = 0;
  connection_.reset(xcb_connect(nullptr, &screen_number));
  if (xcb_connection_has_error(connection_.get())) {
    connection_.reset();
    return;
  }
  xcb_connection_t* c = connection_.get();
  auto screens = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (int i = 0; i < screen_number && screens.rem > 0; ++i) xcb_screen_next(&screens);
  if (screens.rem == 0) {
    connection_.reset();
    return;
  }
  root_ = screens.data->root;
  const char name[] = "_NET_ACTIVE_WINDOW";
  const auto atom = reply(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr));
  if (atom) active_window_atom_ = atom->atom;
  const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, root_, XCB_CW_EVENT_MASK, &events);
  watch_top_levels();
  xcb_flush(c);
}

void FocusedWindow::watch(xcb_window_t window) {
  const std::uint32_t events = XCB_EVENT_MASK_FOCUS_CHANGE;
  xcb_change_window_attributes(connection_.get(), window, XCB_CW_EVENT_MASK, &events);
}

// Top levels present now; later ones are announced by SubstructureNotify on the root.
void FocusedWindow::watch_top_levels() {
  xcb_connection_t* c = connection_.get();
  const auto tree = reply(xcb_query_tree_reply(c, xcb_query_tree(c, root_), nullptr));
  if (!tree) return;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) watch(children[i]);
}

// Any focus change touches a top level (its own focus, or a descendant's seen as virtual
// focus events), a new or vanished top level, or the window manager's active window.
void FocusedWindow::take_events() {
  xcb_connection_t* c = connection_.get();
  bool watched = false;
  while (const auto event = reply(xcb_poll_for_event(c))) {
    switch (event->response_type & 0x7f) {
      case XCB_PROPERTY_NOTIFY: {
        const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
        if (property->atom != active_window_atom_) continue;
        active_window_valid_ = false;
        break;
      }
      case XCB_CREATE_NOTIFY: {
        const auto* created = reinterpret_cast<const xcb_create_notify_event_t*>(event.get());
        if (created->parent == root_) watch(created->window), watched = true;
        break;
      }
      case XCB_REPARENT_NOTIFY: {
        const auto* moved = reinterpret_cast<const xcb_reparent_notify_event_t*>(event.get());
        if (moved->parent == root_) watch(moved->window), watched = true;
        break;
      }
      case XCB_FOCUS_IN:
      case XCB_FOCUS_OUT:
      case XCB_DESTROY_NOTIFY:
      case XCB_UNMAP_NOTIFY:
      case XCB_MAP_NOTIFY:
        break;
      default:
        continue;
    }
    cache_valid_ = false;
  }
  if (watched) xcb_flush(c);
}

// _NET_ACTIVE_WINDOW while a window manager keeps it, else the input focus.
xcb_window_t FocusedWindow::focused_window() {
  xcb_connection_t* c = connection_.get();
  if (!active_window_valid_) {
    active_window_ = 0;
    const auto value = reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, root_, active_window_atom_, XCB_ATOM_WINDOW, 0, 1), nullptr));
    if (value && value->format == 32 && xcb_get_property_value_length(value.get()) == 4) {
      std::memcpy(&active_window_, xcb_get_property_value(value.get()), 4);
    }
    active_window_valid_ = true;
  }
  if (active_window_ != 0) return active_window_;
  const auto focus = reply(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  return focus ? focus->focus : 0;
}

xcb_window_t FocusedWindow::top_level(xcb_window_t window) {
  xcb_connection_t* c = connection_.get();
  while (window != 0 && window != root_) {
    const auto tree = reply(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
    if (!tree) return 0;
    if (tree->parent == root_) return window;
    window = tree->parent;
  }
  return 0;
}

// WM_CLASS holds the instance name and the class, each ending in a NUL.
std::optional<std::string> FocusedWindow::class_of(xcb_window_t window) {
  xcb_connection_t* c = connection_.get();
  const auto value = reply(xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256), nullptr));
  if (!value || value->format != 8) return std::nullopt;
  const std::string_view text(static_cast<const char*>(xcb_get_property_value(value.get())),
                              xcb_get_property_value_length(value.get()));
  const auto split = text.find('\0');
  if (split == std::string_view::npos) return std::nullopt;
  std::string_view klass = text.substr(split + 1);
  if (const auto end = klass.find('\0'); end != std::string_view::npos) klass = klass.substr(0, end);
  if (klass.empty()) return std::nullopt;
  return std::string(klass);
}

// The top level's own class, or that of a child carrying it (a reparenting frame holds the
// client window below it).
std::optional<std::string> FocusedWindow::class_of_top_level(xcb_window_t top) {
  if (auto klass = class_of(top)) return klass;
  xcb_connection_t* c = connection_.get();
  const auto tree = reply(xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr));
  if (!tree) return std::nullopt;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
    if (auto klass = class_of(children[i])) return klass;
  }
  return std::nullopt;
}

void FocusedWindow::refresh() {
  take_events();
  if (cache_valid_) return;
  const xcb_window_t focus = focused_window();
  cached_top_ = focus == XCB_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT ? 0 : top_level(focus);
  cached_class_ = cached_top_ == 0 ? std::nullopt : class_of_top_level(cached_top_);
  cache_valid_ = true;
}

std::optional<std::string> FocusedWindow::app_class() {
  const std::lock_guard lock(mutex_);
  if (!connection_) return std::nullopt;
  refresh();
  return cached_class_;
}

std::uint32_t FocusedWindow::top_level_window() {
  const std::lock_guard lock(mutex_);
  if (!connection_) return 0;
  refresh();
  return cached_top_;
}

}  // namespace imlovar::platform::x11
