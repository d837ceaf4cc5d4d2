// A test client of the IBus daemon, as a toolkit's input-method module would be: input contexts
// on a D-Bus connection of its own (not libibus's shared bus, which belongs to the engine side of
// this process), each a small text field that applies the keys the engine lets through and the
// engine's edits, reports its text before the cursor like GTK does (after each key it applied
// and each commit) when it has the surrounding-text capability, and keeps a record of the edits.
// It can also behave as the clients on some desktops do: count its cursor and IBus's deletions
// in bytes, or drop deletions altogether; or as GTK's IBus modules do.
#pragma once

#include <ibus.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace imlovar::platform::ibus::testing {

// Runs the calling thread's default main context until `done` or `limit` (then false).
bool pump_until(const std::function<bool()>& done,
                std::chrono::milliseconds limit = std::chrono::seconds(10));
// Runs it for `time`, to let signals that should not come have their chance.
void pump_for(std::chrono::milliseconds time);

// How a client treats the engine's deletions and reports its cursor.
enum class Counting {
  Chars,          // as IBus means them
  Bytes,          // cursor and deletions in UTF-8 bytes; a deletion ending inside a character
                  // takes all of it
  DropsDeletions  // cursor in characters; deletions never applied
};

class Field {
 public:
  Field(IBusInputContext* context, guint capabilities, Counting counting = Counting::Chars);
  ~Field();
  Field(const Field&) = delete;
  Field& operator=(const Field&) = delete;

  void focus();
  void blur();
  // What a toolkit does when the caret moves under the user's hand (a click).
  void reset();
  void set_purpose(IBusInputPurpose purpose);
  // One key press and release, as the daemon's client sends them; true when the engine said it
  // handled (swallowed) either of them. A key let through is applied to the text (at once, or
  // when released while keys are held).
  bool press(guint keyval, guint state = 0);
  // A press and release sent without waiting for the daemon's answers (and never applied).
  void press_without_waiting(guint keyval);
  // One press per character, by its keyval; true when any was swallowed.
  bool type(std::u32string_view text);

  // From now on keys the engine let through or forwarded wait, as in a client that applies them
  // later (GTK's IBus module hands them back to its event queue); `release_keys` applies them.
  void hold_keys();
  void release_keys();
  // From now on the field reports its text as GTK's IBus module does: right before it sends a
  // key and after a commit, not after a key it applied, and when asked only the first time; and a
  // BackSpace resets the input context before it erases, as GTK's text widgets do.
  void report_before_keys() { reports_before_keys_ = true; }
  // From now on the field behaves as GTK 4's IBus module does (as report_before_keys, and more):
  // a key the engine let through goes in through the module's fallback input method, with no
  // report after it; a forwarded key goes to that input method only, never to the widget, so
  // only a character comes of it (Return, BackSpace are lost); and it reports when the engine
  // shows a preedit.
  void act_as_gtk4_module() {
    reports_before_keys_ = true;
    gtk4_module_ = true;
  }
  // From now on Return sends the text and empties the field, as a chat box does ("send <text>"
  // in the edits).
  void send_on_return() { sends_on_return_ = true; }
  // The field's text (the cursor at its end), reported to the engine, as an application that
  // sets its text itself does (no reset).
  void set_text(std::u32string_view text, std::u32string_view after_cursor = U"");
  // What an entry's inline completion does: `completion` goes after the cursor, selected (until
  // the next key or commit replaces it), and the field reports it (no reset).
  void complete_inline(std::u32string_view completion);
  // UTF-8.
  std::string text() const;
  // How often the engine showed the field a preedit.
  int preedits_shown() const { return preedits_shown_; }
  // How many reports of the surrounding text the client sent.
  int reports() const { return reports_; }

  // "delete <offset> <count>", "commit <text>", "forward <keyval> press|release",
  // "send <text>", in order.
  const std::vector<std::string>& edits() const { return edits_; }

 private:
  static void on_commit(IBusInputContext*, IBusText* text, gpointer self);
  static void on_delete(IBusInputContext*, gint offset, guint count, gpointer self);
  static void on_forward(IBusInputContext*, guint keyval, guint keycode, guint state,
                         gpointer self);
  static void on_require_surrounding(IBusInputContext*, gpointer self);
  static void on_show_preedit(IBusInputContext*, gpointer self);
  static void on_hide_preedit(IBusInputContext*, gpointer self);

  void apply_key(guint keyval, guint state);
  void erase_before_cursor();
  // True when there was a selection to delete.
  bool drop_selection();
  void report();

  IBusInputContext* context_;
  guint capabilities_;
  Counting counting_;
  std::u32string text_;
  std::size_t cursor_ = 0;
  bool holding_ = false;
  bool sends_on_return_ = false;
  bool reports_before_keys_ = false;
  bool was_asked_ = false;
  bool gtk4_module_ = false;
  bool preedit_shown_ = false;
  int preedits_shown_ = 0;
  std::size_t anchor_ = 0;  // the selection's other end, while one is shown
  std::deque<std::pair<guint, guint>> held_;
  int reports_ = 0;
  std::vector<std::string> edits_;
};

class IbusClient {
 public:
  // Connects to $IBUS_ADDRESS; `connected()` says whether that worked.
  IbusClient();
  ~IbusClient();

  bool connected() const { return connection_ != nullptr; }
  // A new input context with these capabilities (IBUS_CAP_FOCUS is always added).
  // `client` is the name the toolkit gives IBus.
  std::unique_ptr<Field> field(guint capabilities, Counting counting = Counting::Chars,
                               const char* client = "imlovar-test");
  // Makes `engine` the daemon's global engine, as a desktop's input-source switch does.
  bool set_global_engine(const char* engine);
  // Takes a name on the IBus bus for this connection; true when it is ours.
  bool own_name(const char* name);

 private:
  GDBusConnection* connection_ = nullptr;
};

}  // namespace imlovar::platform::ibus::testing
