#include "platform/x11/event_poster.hpp"

#include <X11/XKBlib.h>
#include <X11/Xlib-xcb.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>
#include <map>
#include <thread>
#include <vector>
// xcb/xkb.h names a structure member `explicit`, a keyword in C++.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <utf8.h>
#include <xkbcommon/xkbcommon-keysyms.h>
#include <xkbcommon/xkbcommon-x11.h>

#include "platform/x11/key_codes.hpp"
#include "platform/x11/output_buffer.hpp"

namespace imlovar::platform::x11 {
namespace {

// The requests of one whole key at most: two group locks (16 bytes each) and four fake key
// events (36 bytes each), with room to spare.
constexpr std::size_t WHOLE_KEY_BYTES = 256;

template <typename T>
XcbReplyPtr<T> reply(T* raw) {
  return XcbReplyPtr<T>(raw);
}

}  // namespace

// One burst on the poster's connection. It runs under a server grab, so no other client's keys
// land in the middle of it. Taking the grab also puts a marker into the recorded stream; the
// keyboard source reading it means every key typed before the grab has reached the live pipeline.
// Every key is first resolved to a keycode (binding spare keycodes as needed) and only once all
// of them are known is anything posted. The burst reaches the server only in whole keys (press,
// release, and the group lock around it): it is cut where the output buffer would overflow, and
// never inside a key, so a process killed mid-burst never leaves a key held down or the layout
// group switched.
// Keys the user still holds are let go before the first event: a held modifier would change
// what is typed (it is pressed again after the burst), and a held character key (the
// terminator, typed an instant ago) would swallow our own press of it.
class XtestBatch final : public live::EventBatch {
 public:
  XtestBatch(XtestPoster& poster, std::unique_lock<std::mutex> lock)
      : poster_(poster), lock_(std::move(lock)) {
    xcb_connection_t* xcb = poster_.xcb_;
    XGrabServer(poster_.display_.get());
    if (poster_.markers_) marker_ = poster_.markers_->next_marker();
    if (marker_) send_marker(xcb, *marker_);
    // One round trip for both questions (the layout group and the keys held down); it also
    // sends the grab and the marker on their way.
    const auto state_cookie = xcb_xkb_get_state(xcb, XCB_XKB_ID_USE_CORE_KBD);
    const auto keys_cookie = xcb_query_keymap(xcb);
    if (const auto state = reply(xcb_xkb_get_state_reply(xcb, state_cookie, nullptr))) {
      group_ = state->group;
      locked_group_ = state->lockedGroup;
    }
    if (const auto keys = reply(xcb_query_keymap_reply(xcb, keys_cookie, nullptr))) {
      std::copy(std::begin(keys->keys), std::end(keys->keys), held_keys_.begin());
    }
    // Under the grab nobody else changes the keymap: what it says now holds for the burst.
    poster_.follow_keymap_changes();
    shift_ = poster_.positions_.find(XKB_KEY_Shift_L, group_);
  }

  ~XtestBatch() override {
    for (const std::uint8_t keycode : held_modifiers_) fake(keycode, true);
    Display* display = poster_.display_.get();
    XUngrabServer(display);
    // The keyboard source sleeps through a burst whose marker it has read: it is woken once the
    // server has handled the whole burst, and reads its events in one go.
    if (posted_) {
      XSync(display, False);
      poster_.last_burst_end_ = std::chrono::steady_clock::now();
    } else {
      XFlush(display);
    }
    if (marker_) poster_.markers_->burst_finished(*marker_);
  }

  bool wait_for_earlier_keys() override {
    return !marker_ || poster_.markers_->wait_until_read(*marker_);
  }

  bool add_key(std::int64_t key_code, bool down) override {
    const xkb_keysym_t keysym = keysym_for_classifier_key(key_code);
    if (keysym == XKB_KEY_NoSymbol) return false;
    const auto position = poster_.positions_.find(keysym, group_);
    if (!position) return false;
    steps_.push_back({*position, down ? Step::Kind::Press : Step::Kind::Release});
    return true;
  }

  bool add_text(std::string_view text) override {
    if (!utf8::is_valid(text.begin(), text.end())) return false;
    for (auto it = text.begin(); it != text.end();) {
      const auto position = position_for(utf8::unchecked::next(it));
      if (!position) return false;
      steps_.push_back({*position, Step::Kind::Type});
    }
    return true;
  }

  bool post(const std::function<bool()>& still_current) override {
    // Every key typed before the grab has been counted (the marker wait), and none can come in
    // under it: the answer holds until the burst is over.
    if (!still_current()) return false;
    release_held_keys();
    Display* display = poster_.display_.get();
    int down = 0;
    for (const Step& step : steps_) {
      // Between two whole keys, the burst so far goes out unless the next key fits behind it.
      if (down == 0 && output_buffer_room(display) < WHOLE_KEY_BYTES) XFlush(display);
      switch (step.kind) {
        case Step::Kind::Press:
          fake(step.position.keycode, true);
          ++down;
          break;
        case Step::Kind::Release:
          fake(step.position.keycode, false);
          --down;
          break;
        case Step::Kind::Type:
          type(step.position);
          break;
      }
    }
    posted_ = true;
    return true;
  }

 private:
  struct Step {
    enum class Kind { Press, Release, Type };
    KeyPosition position;
    Kind kind;
  };

  void fake(std::uint8_t keycode, bool down) {
    XTestFakeKeyEvent(poster_.display_.get(), keycode, down ? True : False, CurrentTime);
  }

  void release_held_keys() {
    for (unsigned keycode = 8; keycode < 256; ++keycode) {
      if (((held_keys_[keycode / 8] >> (keycode % 8)) & 1) == 0) continue;
      const auto code = static_cast<std::uint8_t>(keycode);
      fake(code, false);
      if (poster_.positions_.is_modifier_key(code)) held_modifiers_.push_back(code);
    }
  }

  // Where `scalar` is typed: a key of the keymap, else a spare keycode bound to it. Absent when
  // there is none, when it needs a Shift key the keymap lacks, or when the spare keycode would
  // have to be rebound while an earlier key of this burst still needs its binding.
  std::optional<KeyPosition> position_for(char32_t scalar) {
    const xkb_keysym_t keysym = xkb_utf32_to_keysym(scalar);
    if (keysym == XKB_KEY_NoSymbol) return std::nullopt;
    auto position = poster_.positions_.find(keysym, group_);
    if (!position) {
      const xkb_keysym_t lower = xkb_keysym_to_lower(keysym);
      position = poster_.spare_for(keysym);
      if (!position) return std::nullopt;
      const auto [used, fresh] = spares_used_.try_emplace(position->keycode, lower);
      if (!fresh && used->second != lower) return std::nullopt;
    }
    if (position->shift && !shift_) return std::nullopt;
    return position;
  }

  // The key's group is locked for this key alone and the user's group is locked again after it.
  void type(const KeyPosition& position) {
    Display* display = poster_.display_.get();
    const bool other_group = position.group != KeyPosition::ANY_GROUP && position.group != group_;
    if (other_group) XkbLockGroup(display, XkbUseCoreKbd, position.group);
    if (position.shift) fake(shift_->keycode, true);
    fake(position.keycode, true);
    fake(position.keycode, false);
    if (position.shift) fake(shift_->keycode, false);
    if (other_group) XkbLockGroup(display, XkbUseCoreKbd, locked_group_);
  }

  XtestPoster& poster_;
  std::unique_lock<std::mutex> lock_;
  std::uint8_t group_ = 0;
  std::uint8_t locked_group_ = 0;
  std::optional<std::uint32_t> marker_;
  std::array<std::uint8_t, 32> held_keys_{};
  std::optional<KeyPosition> shift_;
  std::vector<Step> steps_;
  std::map<std::uint8_t, xkb_keysym_t> spares_used_;  // spare keycode → the character it types
  bool posted_ = false;
  std::vector<std::uint8_t> held_modifiers_;
};

XtestPoster::XtestPoster(std::shared_ptr<MarkerLine> markers)
    : markers_(std::move(markers)), context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {
  const std::lock_guard lock(mutex_);
  connect();
}

XtestPoster::~XtestPoster() { close(); }

void XtestPoster::close() {
  const std::lock_guard lock(mutex_);  // a burst in progress ends first
  if (!display_) return;
  // Applications that look a key up in the keymap only when they handle it must have handled
  // the last burst's keys before their spare keycodes are emptied.
  const auto settled = last_burst_end_ + BURST_SETTLE_TIME;
  if (settled > std::chrono::steady_clock::now()) std::this_thread::sleep_until(settled);
  // The spare keycodes were free before; they are left free again.
  for (const std::uint8_t keycode : spares_.bound_keycodes()) {
    KeySym none[2] = {NoSymbol, NoSymbol};
    XChangeKeyboardMapping(display_.get(), keycode, 2, none, 1);
  }
  XSync(display_.get(), False);
  display_.reset();
  xcb_ = nullptr;
}

bool XtestPoster::connect() {
  if (!context_) return false;
  DisplayPtr display = open_display();
  if (!display) return false;
  int event_base = 0, error_base = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display.get(), &event_base, &error_base, &major, &minor)) return false;
  int xkb_opcode = 0, xkb_error = 0, xkb_major = XkbMajorVersion, xkb_minor = XkbMinorVersion;
  if (!XkbQueryExtension(display.get(), &xkb_opcode, &xkb_event_base_, &xkb_error, &xkb_major,
                         &xkb_minor)) {
    return false;
  }
  xcb_ = XGetXCBConnection(display.get());
  if (!xkb_x11_setup_xkb_extension(
          xcb_, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
          XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr)) {
    return false;
  }
  const unsigned keymap_events = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
  XkbSelectEvents(display.get(), XkbUseCoreKbd, keymap_events, keymap_events);
  display_ = std::move(display);
  if (!reload_keymap()) {
    display_.reset();
    return false;
  }
  return true;
}

std::optional<std::uint32_t> XtestPoster::client_base() const {
  if (!display_) return std::nullopt;
  return xcb_get_setup(xcb_)->resource_id_base;
}

bool XtestPoster::reload_keymap() {
  const std::int32_t device = xkb_x11_get_core_keyboard_device_id(xcb_);
  if (device < 0) return false;
  XkbKeymapPtr keymap(
      xkb_x11_keymap_new_from_device(context_.get(), xcb_, device, XKB_KEYMAP_COMPILE_NO_FLAGS));
  if (!keymap) return false;
  keymap_ = std::move(keymap);
  // A new keyboard description (setxkbmap) drops our bindings; check what the spare keys hold.
  spares_.keep_only_bound([this](std::uint8_t keycode) {
    const xkb_keysym_t* syms = nullptr;
    const int count = xkb_keymap_key_get_syms_by_level(keymap_.get(), keycode, 0, 0, &syms);
    return count == 1 ? syms[0] : XKB_KEY_NoSymbol;
  });
  positions_.build(keymap_.get(), spares_.keycodes());
  return true;
}

// A change of our spare keycodes alone needs no reload, but they are read again: it may be our
// own binding or another program's (tools that type a character the keymap lacks bind an empty
// keycode to it for a moment). Any other change reloads the keymap.
void XtestPoster::follow_keymap_changes() {
  bool reload = false;
  bool spares_changed = false;
  while (XPending(display_.get()) > 0) {
    XEvent event;
    XNextEvent(display_.get(), &event);
    if (event.type != xkb_event_base_) continue;
    const auto& xkb = reinterpret_cast<const XkbEvent&>(event);
    if (xkb.any.xkb_type == XkbNewKeyboardNotify) {
      reload = true;
    } else if (xkb.any.xkb_type == XkbMapNotify) {
      const auto& map = xkb.map;
      if (spares_.covers(map.first_key_sym, map.num_key_syms)) {
        spares_changed = true;
      } else {
        reload = true;
      }
    }
  }
  if (reload) {
    reload_keymap();
  } else if (spares_changed) {
    reread_spares();
  }
}

void XtestPoster::reread_spares() {
  const auto before = spares_.keycodes().size();
  spares_.keep_only_bound([this](std::uint8_t keycode) {
    int per_keycode = 0;
    KeySym* syms = XGetKeyboardMapping(display_.get(), keycode, 1, &per_keycode);
    const xkb_keysym_t first = syms != nullptr && per_keycode > 0 ? static_cast<xkb_keysym_t>(syms[0]) : XKB_KEY_NoSymbol;
    XFree(syms);
    return first;
  });
  // A keycode given up types its new character like any key of the keymap.
  if (spares_.keycodes().size() != before) reload_keymap();
}

std::optional<KeyPosition> XtestPoster::spare_for(xkb_keysym_t keysym) {
  const auto choice = spares_.choose(keysym, positions_.unused_keycodes());
  if (!choice) return std::nullopt;
  if (choice->bind) {
    KeySym syms[2] = {choice->lower, choice->upper};
    XChangeKeyboardMapping(display_.get(), choice->position.keycode, 2, syms, 1);
  }
  return choice->position;
}

std::unique_ptr<live::EventBatch> XtestPoster::open() {
  std::unique_lock lock(mutex_);
  if (!display_) return nullptr;
  return std::make_unique<XtestBatch>(*this, std::move(lock));
}

}  // namespace imlovar::platform::x11
