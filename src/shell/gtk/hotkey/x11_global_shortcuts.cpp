// Global shortcuts on X11: a passive key grab on the root window, taken for every combination of
// the lock modifiers (Caps Lock, Num Lock, Scroll Lock) so that they do not disable the shortcut.
// The key is found by its XKB name, so the grab holds the same physical key under every layout;
// the layout group is not part of a grab's modifiers, so a Cyrillic group does not matter either.
//
// A key grab takes the keyboard focus away from the focused window for as long as the key is
// down. The program's own windows are told nothing of that: to them the shortcut is a key press,
// not a loss of focus (a panel that hides on focus loss must still be closable by the shortcut).
// Our headers first: Xlib's macros (Status, None, Bool) would clash with their names.
// clang-format off
#include "shell/gtk/hotkey/x11_global_shortcuts.hpp"
#include "util/gobject.hpp"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>
// clang-format on

#include <cstring>
#include <optional>
#include <vector>

// Xlib's `Status` macro (int) would hide util::Status below; nothing here uses Xlib's.
#undef Status

namespace imlovar::shell::gtk::hotkey {
namespace {

namespace modifier = shell::hotkey::modifier;
using shell::hotkey::Shortcut;
using shell::hotkey::ShortcutState;

void free_keyboard(XkbDescPtr keyboard) { XkbFreeKeyboard(keyboard, 0, True); }
using KeyboardPtr = util::UniqueCPtr<XkbDescRec, free_keyboard>;
using DisplayRef = util::GObjectPtr<GdkDisplay>;

std::optional<KeyCode> keycode_at(Display* display, std::string_view position) {
  KeyboardPtr keyboard(XkbGetMap(display, 0, XkbUseCoreKbd));
  if (!keyboard || XkbGetNames(display, XkbKeyNamesMask, keyboard.get()) != Success ||
      keyboard->names == nullptr || keyboard->names->keys == nullptr) {
    return std::nullopt;
  }
  if (position.size() > XkbKeyNameLength) return std::nullopt;
  for (int code = keyboard->min_key_code; code <= keyboard->max_key_code; ++code) {
    const char* name = keyboard->names->keys[code].name;
    if (strnlen(name, XkbKeyNameLength) == position.size() &&
        std::memcmp(name, position.data(), position.size()) == 0) {
      return static_cast<KeyCode>(code);
    }
  }
  return std::nullopt;
}

// The real modifier a key is bound to, e.g. Mod2 for Num Lock; `fallback` when it has none.
unsigned modifier_of(Display* display, KeySym keysym, unsigned fallback) {
  unsigned mask = XkbKeysymToModifiers(display, keysym);
  return mask != 0 ? mask : fallback;
}

class X11GlobalShortcuts final : public GlobalShortcuts {
 public:
  X11GlobalShortcuts(DisplayRef display, Handler handler)
      : display_(std::move(display)),
        xdisplay_(GDK_DISPLAY_XDISPLAY(display_.get())),
        root_window_(gdk_screen_get_root_window(gdk_display_get_default_screen(display_.get()))),
        handler_(std::move(handler)) {
    alt_ = modifier_of(xdisplay_, XK_Alt_L, Mod1Mask);
    super_ = modifier_of(xdisplay_, XK_Super_L, Mod4Mask);
    const unsigned locks[] = {LockMask, modifier_of(xdisplay_, XK_Num_Lock, 0),
                              modifier_of(xdisplay_, XK_Scroll_Lock, 0)};
    lock_variants_ = {0};
    for (unsigned lock : locks) {
      if (lock == 0) continue;
      for (std::size_t i = 0, n = lock_variants_.size(); i < n; ++i) {
        lock_variants_.push_back(lock_variants_[i] | lock);
      }
    }
    int event = 0, error = 0;
    if (!XQueryExtension(xdisplay_, "XInputExtension", &xi_opcode_, &event, &error)) {
      xi_opcode_ = -1;
    }
    gdk_window_add_filter(root_window_, &X11GlobalShortcuts::filter, this);
    gdk_window_add_filter(nullptr, &X11GlobalShortcuts::focus_filter, this);
  }

  ~X11GlobalShortcuts() override {
    gdk_window_remove_filter(nullptr, &X11GlobalShortcuts::focus_filter, this);
    gdk_window_remove_filter(root_window_, &X11GlobalShortcuts::filter, this);
    gdk_x11_display_error_trap_push(display_.get());
    for (const Grab& grab : grabs_) ungrab(grab);
    gdk_x11_display_error_trap_pop_ignored(display_.get());
  }

  util::Status register_shortcut(const Shortcut& shortcut) override {
    const std::string name = describe(shortcut);
    for (const Grab& grab : grabs_) {
      if (grab.shortcut == shortcut) {
        return util::Error{"the shortcut " + name + " is already registered"};
      }
    }
    auto keycode = keycode_at(xdisplay_, shortcut.key_position);
    if (!keycode) return util::Error{"the keyboard has no key at the position of " + name};
    Grab grab{shortcut, *keycode, core_mask(shortcut.modifiers)};

    gdk_x11_display_error_trap_push(display_.get());
    for (unsigned locks : lock_variants_) {
      XGrabKey(xdisplay_, grab.keycode, grab.mask | locks, root(), False, GrabModeAsync,
               GrabModeAsync);
    }
    if (gdk_x11_display_error_trap_pop(display_.get()) != 0) {
      gdk_x11_display_error_trap_push(display_.get());
      ungrab(grab);
      gdk_x11_display_error_trap_pop_ignored(display_.get());
      return util::Error{"cannot register the shortcut " + name + ": another program holds it"};
    }
    grabs_.push_back(std::move(grab));
    return {};
  }

 private:
  struct Grab {
    Shortcut shortcut;
    KeyCode keycode;
    unsigned mask;
    bool held = false;  // pressed and not yet released: key repeats are not new presses
  };

  ::Window root() const { return GDK_WINDOW_XID(root_window_); }

  unsigned core_mask(unsigned modifiers) const {
    unsigned mask = 0;
    if (modifiers & modifier::ALT) mask |= alt_;
    if (modifiers & modifier::SHIFT) mask |= ShiftMask;
    if (modifiers & modifier::CONTROL) mask |= ControlMask;
    if (modifiers & modifier::SUPER) mask |= super_;
    return mask;
  }

  void ungrab(const Grab& grab) const {
    for (unsigned locks : lock_variants_) {
      XUngrabKey(xdisplay_, grab.keycode, grab.mask | locks, root());
    }
  }

  static GdkFilterReturn filter(GdkXEvent* native, GdkEvent*, gpointer self) {
    return static_cast<X11GlobalShortcuts*>(self)->on_event(*static_cast<XEvent*>(native));
  }

  static GdkFilterReturn focus_filter(GdkXEvent* native, GdkEvent*, gpointer self) {
    auto* shortcuts = static_cast<X11GlobalShortcuts*>(self);
    const auto& event = *static_cast<XEvent*>(native);
    if (!shortcuts->is_grab_focus_out(event)) return GDK_FILTER_CONTINUE;
    return shortcuts->own_press_queued() ? GDK_FILTER_REMOVE : GDK_FILTER_CONTINUE;
  }

  // The focus leaves a window because a keyboard grab started (core or XInput 2 event).
  bool is_grab_focus_out(const XEvent& event) const {
    if (event.type == FocusOut) return event.xfocus.mode == NotifyGrab;
    if (event.type != GenericEvent || event.xcookie.extension != xi_opcode_) return false;
    if (event.xcookie.evtype != XI_FocusOut || event.xcookie.data == nullptr) return false;
    return static_cast<const XIFocusOutEvent*>(event.xcookie.data)->mode == XINotifyGrab;
  }

  // The press that starts one of our grabs arrives together with the focus change it causes:
  // look for it among the events already read, without taking anything off the queue.
  bool own_press_queued() {
    struct Search {
      X11GlobalShortcuts* self;
      bool found = false;
    } search{this};
    XEvent unused;
    XCheckIfEvent(
        xdisplay_, &unused,
        [](Display*, XEvent* event, XPointer data) -> Bool {
          auto* search = reinterpret_cast<Search*>(data);
          if (event->type == KeyPress && search->self->grab_for(event->xkey) != nullptr) {
            search->found = true;
          }
          return False;
        },
        reinterpret_cast<XPointer>(&search));
    return search.found;
  }

  const void* grab_for(const XKeyEvent& key) const {
    const unsigned relevant = ShiftMask | ControlMask | alt_ | super_;
    for (const Grab& grab : grabs_) {
      if (key.keycode == grab.keycode && (key.state & relevant) == grab.mask) return &grab;
    }
    return nullptr;
  }

  GdkFilterReturn on_event(const XEvent& event) {
    if (event.type != KeyPress && event.type != KeyRelease) return GDK_FILTER_CONTINUE;
    const XKeyEvent& key = event.xkey;
    const unsigned relevant = ShiftMask | ControlMask | alt_ | super_;
    for (Grab& grab : grabs_) {
      if (key.keycode != grab.keycode) continue;
      if (event.type == KeyPress) {
        if ((key.state & relevant) != grab.mask) continue;
        if (grab.held) return GDK_FILTER_REMOVE;
        grab.held = true;
        Shortcut fired = grab.shortcut;  // the handler may register more shortcuts
        handler_(fired, ShortcutState::Pressed);
        return GDK_FILTER_REMOVE;
      }
      if (!grab.held) continue;
      grab.held = false;
      Shortcut released = grab.shortcut;
      handler_(released, ShortcutState::Released);
      return GDK_FILTER_REMOVE;
    }
    return GDK_FILTER_CONTINUE;
  }

  DisplayRef display_;
  Display* xdisplay_;
  GdkWindow* root_window_;  // owned by the display
  Handler handler_;
  int xi_opcode_ = -1;
  unsigned alt_ = Mod1Mask;
  unsigned super_ = Mod4Mask;
  std::vector<unsigned> lock_variants_;
  std::vector<Grab> grabs_;
};

}  // namespace

util::Result<std::unique_ptr<GlobalShortcuts>> make_x11_global_shortcuts(
    GlobalShortcuts::Handler handler) {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr) return util::Error{"no display is open"};
  if (!GDK_IS_X11_DISPLAY(display)) return util::Error{"global shortcuts need an X11 display"};
  int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
  if (!XkbQueryExtension(GDK_DISPLAY_XDISPLAY(display), &opcode, &event, &error, &major, &minor)) {
    return util::Error{"the X server has no keyboard extension"};
  }
  return std::make_unique<X11GlobalShortcuts>(DisplayRef::ref(display), std::move(handler));
}

}  // namespace imlovar::shell::gtk::hotkey
