// Keys as a real keyboard sends them to a desktop that lets no client fake input over Wayland
// the usual way: evdev key codes through mutter's remote-desktop D-Bus API (GNOME) or through
// KWin's fake-input protocol. The desktop then applies its own layout (the input source's), so
// a character is typed by the key and level that make it in that layout.
#pragma once

#include <memory>
#include <string>
#include <string_view>

struct xkb_context;
struct xkb_keymap;

namespace imlovar::desktop {

class KeySender {
 public:
  virtual ~KeySender() = default;
  virtual bool key(unsigned evdev_code, bool pressed) = 0;
};

// A remote-desktop session of mutter on the session bus; null when mutter does not answer.
std::unique_ptr<KeySender> mutter_keys();
// KWin's fake input on $WAYLAND_DISPLAY; null when KWin does not offer it.
std::unique_ptr<KeySender> kwin_keys();

// Finds the key and level of each character in an XKB layout ("us", "uz").
class Layout {
 public:
  explicit Layout(const std::string& name);
  ~Layout();
  Layout(const Layout&) = delete;
  Layout& operator=(const Layout&) = delete;
  bool valid() const { return keymap_ != nullptr; }
  // Presses and releases the keys that make `text` (Shift where the level asks for it); false
  // when a character has no key in this layout or a key could not be sent.
  bool type(KeySender& keys, std::u32string_view text) const;

 private:
  xkb_context* context_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
};

// Evdev codes of keys the runs press by name.
inline constexpr unsigned KEY_ESC = 1;
inline constexpr unsigned KEY_BACKSPACE = 14;
inline constexpr unsigned KEY_ENTER = 28;
inline constexpr unsigned KEY_LEFTSHIFT = 42;
inline constexpr unsigned KEY_SPACE = 57;

}  // namespace imlovar::desktop
