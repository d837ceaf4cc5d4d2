// What our engine knows of the text of the focused field, to tell when an edit may be made.
//
// Clients apply the keys our engine lets through on their own time: GTK's IBus module, by
// default, hands each key back to the toolkit's event queue once the daemon has answered, while
// our edits (delete, commit) are applied as soon as they arrive. An edit made while the client
// is still keys behind lands in the wrong place («sşahar ahar »). So before an edit, the text
// the client reports before its cursor (its surrounding text) must end with what was typed into
// the field since its last reset, word and terminator included, and the report must have come
// after the last key: then every key typed so far has taken hold and none since.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "live/key_class.hpp"

namespace imlovar::platform::ibus {

class FieldText {
 public:
  // How much of what was typed is kept and compared: more than the longest word that is
  // replaced, with its terminator.
  static constexpr std::size_t KEPT_CHARS = 128;

  // The field changed under the client's hand, or another field has the focus: what was typed
  // before no longer says what precedes the cursor.
  void reset();
  // A key our engine let through. Characters and terminators go in, BackSpace takes the last one
  // back, every other key (caret keys, shortcuts) resets.
  void key(const live::KeyClass& key);
  // The client's report: the text before its cursor, and whether a selection is active.
  void surrounding(std::u32string_view before_cursor, bool selection);
  // The last `count` characters typed (at least) were seen going into this field since its last
  // reset.
  bool typed_at_least(std::size_t count) const;
  // The client's latest report came after the last key, shows no selection, and the text before
  // its cursor ends with everything typed since the reset: `count` characters and more.
  bool confirms_last(std::size_t count) const;
  // Our own edit: the last `erased` characters gave way to `typed`. The client's next report
  // will show it; until then the old report no longer counts.
  void replaced(std::size_t erased, std::u32string_view typed);

  std::u32string_view typed() const { return typed_; }

 private:
  void append(char32_t c);

  std::u32string typed_;  // the last KEPT_CHARS characters typed since the reset
  std::u32string before_cursor_;
  bool selection_ = false;
  bool fresh_ = false;  // the report came after the last key
};

}  // namespace imlovar::platform::ibus
