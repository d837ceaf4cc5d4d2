// What our engine knows of the text of the focused field, to tell when an edit may be made and
// whether it took hold exactly.
//
// Clients apply the keys our engine lets through on their own time: GTK's IBus module, by
// default, hands each key back to the toolkit's event queue once the daemon has answered, while
// our edits (delete, commit) are applied as soon as they arrive. An edit made while the client
// is still keys behind lands in the wrong place («sşahar ahar »). So before an edit, the text
// the client reports before its cursor (its surrounding text) must end with what was typed into
// the field since its last reset, word and terminator included, and the report must have come
// after the last key: then every key typed so far has taken hold and none since.
//
// Clients do not all count alike: IBus means characters, but some desktops pass on the
// Wayland protocol's byte offsets unchanged (a cursor of 11 in «шаҳар »). A report is read both
// ways where both are possible; the reading that shows what was typed is the client's, and when
// the two differ it tells how the client counts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "live/key_class.hpp"

namespace imlovar::platform::ibus {

class FieldText {
 public:
  // How much of what was typed is kept and compared: more than the longest word that is
  // replaced, with its terminator.
  static constexpr std::size_t KEPT_CHARS = 128;

  // How a client counts the cursor it reports.
  enum class Unit { Unknown, Chars, Bytes };

  // The field changed under the client's hand, or another field has the focus: what was typed
  // before no longer says what precedes the cursor.
  void reset();
  // A key our engine let through. Characters and terminators go in, BackSpace takes the last one
  // back, every other key (caret keys, shortcuts) resets.
  void key(const live::KeyClass& key);
  // The client's report: its text (UTF-8), the cursor and the selection's other end as the client
  // gave them (characters or bytes into the text).
  void surrounding(std::string_view text, std::size_t cursor, std::size_t anchor);
  // The last `count` characters typed (at least) were seen going into this field since its last
  // reset.
  bool typed_at_least(std::size_t count) const;
  // The client's latest report came after the last key, shows no selection, and the text before
  // its cursor ends with everything typed since the reset: `count` characters and more; or with
  // those `count` alone, where no lagging report could (see adopt_report). Remembers the reading
  // that showed it, for `erasing` and `confirmed_unit`.
  bool confirms_last(std::size_t count);
  // How the client counted in the report that confirmed; Unknown when both readings agree.
  Unit confirmed_unit() const { return confirmed_.unit; }
  // The last `count` characters typed are all ASCII: bytes and characters count them alike.
  bool last_are_ascii(std::size_t count) const;
  // The field's text before the cursor may have been changed by the application itself (emptied
  // after sending, replaced): when the latest report, after the last key, still ends with the last
  // `count` characters typed, what was typed before them is forgotten as far as the report no
  // longer shows it. True when the report now confirms `count`.
  bool adopt_report(std::size_t count);
  // The client confirms that the user's BackSpace, the last key, has been applied (GTK resets its
  // input method as a BackSpace edits the text, and reports its text only before a key): when a
  // report came right before that key and none since, the text before the cursor is that
  // report's, less one character. True when that is now the latest report.
  bool backspace_applied();
  // The last `count` characters before the cursor are being erased: from now on `shows_erased`
  // tells whether a later report shows exactly them gone.
  void erasing(std::size_t count);
  bool shows_erased() const;
  // Our own edit: the last `erased` characters gave way to `typed`. The client's next report
  // will show it; until then the old report no longer counts.
  void replaced(std::size_t erased, std::u32string_view typed);

  std::u32string_view typed() const { return typed_; }
  // The latest report showed a selection.
  bool shows_selection() const { return selection_; }

 private:
  // One reading of a report: the end of the text before the cursor, and its whole length.
  struct Before {
    std::u32string tail;  // the last KEPT_CHARS characters at most
    std::size_t length = 0;
    Unit unit = Unit::Unknown;
  };

  void append(char32_t c);
  // The latest report ends with everything typed; remembers the reading that shows it.
  bool confirm_typed();
  // What was typed before the last `count` characters is forgotten as far as the latest report
  // no longer shows it; then as confirm_typed.
  bool adopt_showing(std::size_t count);
  // The last `count` characters typed are not also typed earlier, whole or (their end) at the
  // start of what is kept.
  bool only_at_the_end(std::size_t count) const;

  std::u32string typed_;  // the last KEPT_CHARS characters typed since the reset
  std::vector<Before> readings_;  // of the latest report
  bool selection_ = false;
  bool fresh_ = false;  // the report came after the last key (or edit)
  bool backspace_after_report_ = false;  // the last key, a BackSpace, came right after a report
  bool edit_unseen_ = false;  // no report has shown our last edit yet
  Before confirmed_;    // the reading that confirmed the last word
  Before expected_;     // what an exact erase leaves
};

}  // namespace imlovar::platform::ibus
