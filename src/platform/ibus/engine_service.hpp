// Our side of the IBus bus for the whole process: the connection, the engine factory under the
// component's name, and the engines the daemon asks it for. It all lives on the IBus thread; the
// other threads meet it only through the calls below.
//
// Keys and edits are serialised on the IBus thread: an attached sink gets every key there, as
// the daemon hands it over, and a replacement runs there too, asking `still_current` right before
// its first edit, so no key can slip between that answer and the edit. Where the client reports
// its surrounding text, an edit also waits (briefly) until the client shows every key typed so
// far applied (see field_text.hpp). An erase by BackSpace keys is made in two steps: the keys,
// then, once the client shows exactly the erased characters gone, the new text. Keys typed between the two are held
// back and passed on after the new text. Clients differ in how they count and in whether they
// apply IBus's deletions at all, so the erase is a deletion only where it cannot be miscounted
// (ASCII, or a client seen counting characters) and the client has not been seen dropping one;
// forwarded BackSpace keys otherwise. An erase that does not show in time leaves the word as
// typed and teaches the engine not to erase that way for that client again.
#pragma once

#include <ibus.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "live/platform.hpp"
#include "platform/ibus/engine.hpp"
#include "platform/ibus/field_text.hpp"
#include "platform/ibus/ibus_thread.hpp"
#include "util/gobject.hpp"

namespace imlovar::platform::ibus {

class EngineService final : private EngineHost {
 public:
  struct Status {
    bool connected = false;   // the IBus bus answers
    bool registered = false;  // we own the component's name: the daemon makes our engines here
    bool active = false;      // one of our engines is the global engine or has an input field
    bool focused = false;     // an input field has one of our engines
    std::uint64_t field = 0;  // changes whenever the focus moves or the client resets its field
  };

  // Starts the IBus thread, which connects and registers in the background (and again whenever
  // the daemon comes back). One per process: libibus shares one bus object process-wide.
  EngineService();
  ~EngineService() override;
  EngineService(const EngineService&) = delete;
  EngineService& operator=(const EngineService&) = delete;

  // Waits, at most `limit`, until the first attempt to connect and register has ended.
  bool wait_settled(std::chrono::milliseconds limit);
  Status status() const;

  // The focused field asks for secure entry (content purpose PASSWORD or PIN), or its client
  // cannot tell (IBus's Wayland bridge).
  bool secure_field() const;
  // The focused field is a terminal (content purpose TERMINAL).
  bool terminal_field() const;

  // From now on `sink` gets every key press of the focused field, on the IBus thread. False when
  // another sink is attached.
  bool attach(live::KeySink& sink);
  // Returns once no delivery to `sink` is in progress or can start.
  void detach(live::KeySink& sink);

  // Erases `erase` characters before the cursor of the field the last key went to and types
  // `text` there, all on the IBus thread, unless `still_current` says no, the field lost the
  // focus or another field got it since that key, the field is secure or a terminal, or fewer
  // than `erase` characters were typed into it since the client last reset it. A client that
  // reports its surrounding text must first show every key typed so far applied; until then
  // (at most CATCH_UP_LIMIT) the edit waits, and a key typed meanwhile cancels it. Blocks the
  // caller until done (bounded), so never call it on the IBus thread (from a sink). True when
  // the edit was made.
  bool replace(std::size_t erase, std::string text, const std::function<bool()>& still_current);
  // Refuses every later replacement, after the one in progress (if any) has ended; one waiting
  // for its client ends at once without its edit.
  void close_posting();

  // How long an edit may wait for the client to catch up with the keys already typed.
  static constexpr std::chrono::milliseconds CATCH_UP_LIMIT{300};
  // How long the client may take to show an erase; until then the new text and later keys wait.
  static constexpr std::chrono::milliseconds ERASE_LIMIT{1000};

 private:
  struct Replacement;
  struct HoldLink;
  class KeyHold;
  class HeldKeyHandle;
  enum class Attempt { Made, Refused, Wait };

  // A key answered as handled, forwarded to its client once let go.
  struct HeldKeyEvent {
    IBusEngine* engine = nullptr;
    guint keyval = 0;
    guint keycode = 0;
    guint state = 0;
    bool release_held = false;  // its release came meanwhile and was kept back too
    bool due = false;           // let go while an edit was half made: goes once it ends
    std::uint64_t serial = 0;
  };

  // IBus thread only.
  void connect();
  void on_connected();
  void on_disconnected();
  void on_global_engine(const gchar* name);
  void drop_factory();
  void publish();
  void settle();
  IBusEngine* create_engine(const gchar* name);
  void run_replacement(const std::shared_ptr<Replacement>& job);
  // Prompts the focused client to report its text (see prompt_surrounding_text).
  void prompt_client();
  Attempt attempt(Replacement& job);
  Attempt finish_erase(Replacement& job);
  // True when the replacement is complete (a deletion and the new text).
  bool erase(IBusEngine* engine, Replacement& job);
  void commit(IBusEngine* engine, const Replacement& job);
  // Hands a key to the sink; true when the sink holds it (may_hold: the client has not seen it).
  bool deliver(IBusEngine* engine, guint keyval, guint keycode, guint state, bool may_hold);
  void release_held_keys();
  void on_wait_expired();
  void retry_waiting();
  void end_waiting();
  static gboolean waiting_tick(gpointer self);
  void disconnect_all();
  void let_go(std::uint64_t serial);
  static std::shared_ptr<HoldLink> make_hold_link(EngineService* service);
  void let_go_held();
  static gboolean held_key_timeout(gpointer self);

  // EngineHost, IBus thread.
  bool key_event(IBusEngine* engine, guint keyval, guint keycode, guint state) override;
  void focus_in(IBusEngine* engine, const gchar* client) override;
  void focus_out(IBusEngine* engine) override;
  void field_reset(IBusEngine* engine) override;
  void purpose_changed(IBusEngine* engine) override;
  void surrounding_text(IBusEngine* engine, IBusText* text, guint cursor, guint anchor) override;
  void engine_gone(IBusEngine* engine) override;

  static void connected_cb(IBusBus* bus, gpointer self);
  static void disconnected_cb(IBusBus* bus, gpointer self);
  static void global_engine_cb(IBusBus* bus, const gchar* name, gpointer self);
  static void global_engine_answer_cb(GObject* bus, GAsyncResult* result, gpointer self);
  static IBusEngine* create_engine_cb(IBusFactory* factory, const gchar* name, gpointer self);

  // IBus thread only.
  IBusBus* bus_ = nullptr;
  IBusFactory* factory_ = nullptr;
  GCancellable* cancellable_ = nullptr;  // cancels the daemon's answers still due at teardown
  std::unordered_set<IBusEngine*> engines_;
  IBusEngine* focused_ = nullptr;
  std::uint64_t field_ = 0;           // changes with every focus change or reset
  std::uint64_t last_key_field_ = 0;  // field_ when the last key was delivered
  std::uint64_t next_engine_ = 0;
  FieldText field_text_;  // of the focused field
  // What each client program (by the name it gave the daemon) has shown of itself.
  struct ClientTraits {
    FieldText::Unit cursor_unit = FieldText::Unit::Unknown;
    bool drops_deletions = false;   // a deletion of ours never showed
    bool drops_backspaces = false;  // nor did forwarded BackSpace keys
    bool reports_when_prompted = false;  // a shown preedit brought a report (see prompt_client)
  };
  std::unordered_map<std::string, ClientTraits> traits_;
  std::string focused_client_;
  // A BackSpace of the user was the last key: the reset it makes GTK send is no change of field.
  bool absorb_resets_ = false;
  // Keys typed while an erase was on its way, passed on once it is done.
  struct QueuedKey {
    guint keyval;
    guint keycode;
    guint state;
  };
  std::vector<QueuedKey> held_keys_;
  IBusEngine* held_for_ = nullptr;
  // A replacement waiting for the client to catch up, and what ends its wait.
  std::shared_ptr<Replacement> waiting_;
  std::chrono::steady_clock::time_point waiting_until_;
  bool prompted_ = false;  // the focused client was prompted, and has not reported since
  int prompts_ = 0;        // prompts while the replacement waits (see MAX_PROMPTS)
  util::GSourcePtr waiting_timer_;
  // Return, Enter or Tab kept back until its word is replaced, and what lets it go in time.
  std::optional<HeldKeyEvent> held_;
  util::GSourcePtr held_timer_;
  std::uint64_t next_held_ = 0;
  bool registered_ = false;
  bool global_is_ours_ = false;

  // What other threads read, published by the IBus thread.
  mutable std::mutex state_mutex_;
  std::condition_variable settled_changed_;
  bool settled_ = false;
  Status status_;
  guint purpose_ = IBUS_INPUT_PURPOSE_FREE_FORM;
  bool blind_client_ = false;  // the focused field's client can be neither read nor edited safely

  std::mutex sink_mutex_;  // held by the IBus thread while a key is delivered
  live::KeySink* sink_ = nullptr;

  std::mutex post_mutex_;  // held by the IBus thread while a replacement is made
  bool posting_closed_ = false;

  // Last member: its thread is stopped and joined before the state above goes.
  // Set up before the IBus thread starts, so that thread only ever reads it.
  std::shared_ptr<HoldLink> hold_link_ = make_hold_link(this);
  IbusThread thread_;
};

}  // namespace imlovar::platform::ibus
