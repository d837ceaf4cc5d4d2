// Turns a recorded key event (keycode and core state) into the classifier's key code and the text
// the key produced under the active layout group, following keymap changes as they come.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <xcb/xcb.h>

#include "platform/x11/record_stream.hpp"
#include "platform/x11/x11_handles.hpp"

namespace imlovar::platform::x11 {

class KeyTranslator {
 public:
  struct Translation {
    std::int64_t key_code = 0;
    std::u32string_view text;  // valid until the next call
    bool modifier = false;     // a modifier or layout-switching key
  };

  KeyTranslator();

  // Loads the core keyboard's keymap from the server; false when it cannot.
  bool load(xcb_connection_t* connection);
  // Loads a keymap from RMLVO names (for example layout "us,uz").
  bool load_names(const char* layouts);

  // A client changed core keysyms: those keycodes follow the change from this point of the
  // recorded stream on, whatever the server's keymap says when we next read it.
  void apply(const KeymapChange& change);
  // A new keyboard description replaces every earlier change.
  void forget_changes();

  Translation translate(std::uint8_t keycode, std::uint16_t state);

 private:
  bool adopt(XkbKeymapPtr keymap);
  xkb_keysym_t changed_keysym(std::uint8_t keycode, std::uint16_t state) const;
  void set_text(char32_t scalar);

  XkbContextPtr context_;
  XkbKeymapPtr keymap_;
  XkbStatePtr state_;
  std::array<std::vector<std::uint32_t>, 256> changed_{};
  std::bitset<256> is_changed_;
  std::u32string text_;
};

}  // namespace imlovar::platform::x11
