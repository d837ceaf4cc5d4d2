#include "platform/ibus/engine_service.hpp"

#include <algorithm>
#include <mutex>
#include <string_view>
#include <utility>

#include "live/key_class.hpp"
#include "platform/ibus/key_events.hpp"
#include "platform/ibus/names.hpp"
#include "util/utf.hpp"

namespace imlovar::platform::ibus {
namespace {

// How long a replacement may wait for the IBus thread: it is only ever behind a few keys.
constexpr std::chrono::seconds REPLACEMENT_WAIT{2};

// The evdev number of the BackSpace key, for forwarded key events.
constexpr guint BACKSPACE_KEYCODE = 14;

// While an edit waits for the client, it asks the client for its surrounding text this often
// (clients that report it only when asked) and checks its time limit.
constexpr guint WAITING_TICK_MS = 20;
// A client that reports only when prompted is prompted at most this often for one replacement
// (each prompt makes its widget redraw): the first, on the wait's start or first tick, normally
// finds every key applied; the others cover a client a little behind.
constexpr int MAX_PROMPTS = 3;

bool is_our_engine(const gchar* name) {
  if (name == nullptr) return false;
  return std::find(ENGINE_NAMES.begin(), ENGINE_NAMES.end(), std::string_view(name)) !=
         ENGINE_NAMES.end();
}

bool is_secure(guint purpose) {
  return purpose == IBUS_INPUT_PURPOSE_PASSWORD || purpose == IBUS_INPUT_PURPOSE_PIN;
}

// The name IBus's Wayland bridge (ibus-wayland, KWin's input method) gives its input contexts.
// Its 1.5 series passes no content purpose (a password field looks like any other) and drops
// our deletions while it reports surrounding text: its fields count as secure, so their words
// are neither read nor edited.
constexpr std::string_view BLIND_CLIENT = "wayland";

// GTK 4's IBus module (its input contexts are named "gtk4-im:<program>") hands a forwarded key
// to its own input method only, never to the widget: a held Return forwarded there would be lost.
constexpr std::string_view KEYS_STOP_AT_IM_PREFIX = "gtk4-im:";

bool forwarded_keys_reach_the_field(std::string_view client) {
  return !client.starts_with(KEYS_STOP_AT_IM_PREFIX);
}

// Keys that may be held until the word they end is replaced.
bool is_holdable(guint keyval) {
  return keyval == IBUS_KEY_Return || keyval == IBUS_KEY_KP_Enter || keyval == IBUS_KEY_Tab ||
         keyval == IBUS_KEY_ISO_Left_Tab;
}

}  // namespace

// What a held key's handle reaches the service through: cleared before the service goes, so a
// handle outliving it (in a word task still running) lets nothing go.
struct EngineService::HoldLink {
  std::mutex mutex;
  EngineService* service = nullptr;
};

// The hold of one key, owned by its word's task; dropping it lets the key go on the IBus thread.
class EngineService::HeldKeyHandle final : public live::HeldKey {
 public:
  HeldKeyHandle(std::shared_ptr<HoldLink> link, std::uint64_t serial)
      : link_(std::move(link)), serial_(serial) {}
  ~HeldKeyHandle() override {
    const std::lock_guard lock(link_->mutex);
    if (EngineService* service = link_->service) {
      service->thread_.post([service, serial = serial_] { service->let_go(serial); });
    }
  }

 private:
  std::shared_ptr<HoldLink> link_;
  std::uint64_t serial_;
};

// Offered with a holdable key while it is delivered; tells afterwards whether the sink kept it.
class EngineService::KeyHold final : public live::KeyHolder {
 public:
  KeyHold(std::shared_ptr<HoldLink> link, std::uint64_t serial)
      : link_(std::move(link)), serial_(serial) {}

  std::shared_ptr<live::HeldKey> hold() override {
    auto handle = std::make_shared<HeldKeyHandle>(link_, serial_);
    taken_ = handle;
    return handle;
  }
  // Still held once the sink returned: dropped at once, it goes through as if never held.
  bool held() const { return !taken_.expired(); }
  std::uint64_t serial() const { return serial_; }

 private:
  std::shared_ptr<HoldLink> link_;
  std::uint64_t serial_;
  std::weak_ptr<HeldKeyHandle> taken_;
};

// One replacement on its way from a worker thread to the IBus thread and back.
struct EngineService::Replacement {
  enum class State { Queued, Running, Done, Abandoned };

  std::size_t erase = 0;
  std::string text;
  std::function<bool()> still_current;
  // Set once the erase was sent (IBus thread only): the new text waits for the client to show it.
  IBusEngine* erased_in = nullptr;
  bool by_deletion = false;

  std::mutex mutex;
  std::condition_variable changed;
  State state = State::Queued;
  bool made = false;

  // Ends a replacement that ran, with whether its edit was made.
  void finish(bool edited) {
    {
      const std::lock_guard lock(mutex);
      made = edited;
      state = State::Done;
    }
    changed.notify_all();
  }

  // Ends a replacement that will never run; false when it already runs or ran.
  bool abandon() {
    {
      const std::lock_guard lock(mutex);
      if (state != State::Queued) return false;
      state = State::Abandoned;
    }
    changed.notify_all();
    return true;
  }
};

EngineService::EngineService() : thread_([this] { connect(); }, [this] { disconnect_all(); }) {}

std::shared_ptr<EngineService::HoldLink> EngineService::make_hold_link(EngineService* service) {
  auto link = std::make_shared<HoldLink>();
  link->service = service;
  return link;
}

EngineService::~EngineService() {
  {
    const std::lock_guard lock(hold_link_->mutex);
    hold_link_->service = nullptr;
  }
  thread_.stop();
}

bool EngineService::wait_settled(std::chrono::milliseconds limit) {
  std::unique_lock lock(state_mutex_);
  return settled_changed_.wait_for(lock, limit, [this] { return settled_; });
}

EngineService::Status EngineService::status() const {
  const std::lock_guard lock(state_mutex_);
  return status_;
}

bool EngineService::secure_field() const {
  const std::lock_guard lock(state_mutex_);
  return is_secure(purpose_) || blind_client_;
}

bool EngineService::terminal_field() const {
  const std::lock_guard lock(state_mutex_);
  return purpose_ == IBUS_INPUT_PURPOSE_TERMINAL;
}

bool EngineService::attach(live::KeySink& sink) {
  const std::lock_guard lock(sink_mutex_);
  if (sink_ != nullptr) return false;
  sink_ = &sink;
  return true;
}

void EngineService::detach(live::KeySink& sink) {
  const std::lock_guard lock(sink_mutex_);
  if (sink_ == &sink) sink_ = nullptr;
}

bool EngineService::replace(std::size_t erase, std::string text,
                            const std::function<bool()>& still_current) {
  auto job = std::make_shared<Replacement>();
  job->erase = erase;
  job->text = std::move(text);
  job->still_current = still_current;
  if (!thread_.post([this, job] { run_replacement(job); }, [job] { job->abandon(); })) {
    return false;
  }
  std::unique_lock lock(job->mutex);
  const auto ended = [&job] {
    return job->state == Replacement::State::Done || job->state == Replacement::State::Abandoned;
  };
  if (!job->changed.wait_for(lock, REPLACEMENT_WAIT, ended)) {
    if (job->state == Replacement::State::Queued) {
      job->state = Replacement::State::Abandoned;  // it will find that out and do nothing
      return false;
    }
    job->changed.wait(lock, ended);  // running: a few calls that never wait
  }
  return job->made;
}

void EngineService::close_posting() {
  {
    const std::lock_guard lock(post_mutex_);
    posting_closed_ = true;
  }
  // An edit waiting for its client ends now rather than at its time limit.
  thread_.post([this] { retry_waiting(); });
}

// --- IBus thread ---------------------------------------------------------------------------

void EngineService::connect() {
  static std::once_flag ibus_ready;
  std::call_once(ibus_ready, [] { ibus_init(); });
  cancellable_ = g_cancellable_new();
  // Connects at once when the daemon is up; otherwise it follows the daemon's address file and
  // reports "connected" when one starts.
  bus_ = ibus_bus_new();
  g_signal_connect(bus_, "connected", G_CALLBACK(connected_cb), this);
  g_signal_connect(bus_, "disconnected", G_CALLBACK(disconnected_cb), this);
  g_signal_connect(bus_, "global-engine-changed", G_CALLBACK(global_engine_cb), this);
  ibus_bus_set_watch_ibus_signal(bus_, TRUE);
  if (ibus_bus_is_connected(bus_)) {
    on_connected();  // settles once the daemon said which engine is the global one
  } else {
    publish();
    settle();
  }
}

void EngineService::settle() {
  {
    const std::lock_guard lock(state_mutex_);
    settled_ = true;
  }
  settled_changed_.notify_all();
}

void EngineService::on_connected() {
  drop_factory();
  GDBusConnection* connection = ibus_bus_get_connection(bus_);
  factory_ = ibus_factory_new(connection);
  g_object_ref_sink(factory_);
  g_signal_connect(factory_, "create-engine", G_CALLBACK(create_engine_cb), this);
  for (const auto name : ENGINE_NAMES) {
    ibus_factory_add_engine(factory_, std::string(name).c_str(), engine_type());
  }
  // Owning the name makes this process the factory of the installed component: the daemon
  // starts no second copy of the program and asks us for the engines.
  const auto reply = ibus_bus_request_name(bus_, std::string(COMPONENT_NAME).c_str(),
                                           IBUS_BUS_NAME_FLAG_DO_NOT_QUEUE);
  registered_ = reply == IBUS_BUS_REQUEST_NAME_REPLY_PRIMARY_OWNER ||
                reply == IBUS_BUS_REQUEST_NAME_REPLY_ALREADY_OWNER;
  publish();
  // Asked without waiting: the synchronous call warns on standard error when there is none.
  ibus_bus_get_global_engine_async(bus_, -1, cancellable_, global_engine_answer_cb, this);
}

void EngineService::global_engine_answer_cb(GObject* bus, GAsyncResult* result, gpointer self) {
  GError* error = nullptr;
  IBusEngineDesc* global = ibus_bus_get_global_engine_async_finish(IBUS_BUS(bus), result, &error);
  if (error != nullptr) {
    const bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    g_error_free(error);
    if (cancelled) return;  // the service is going
  }
  auto* service = static_cast<EngineService*>(self);
  if (global != nullptr) {
    service->on_global_engine(ibus_engine_desc_get_name(global));
    g_object_unref(global);
  } else {
    service->on_global_engine(nullptr);
  }
  service->settle();
}

void EngineService::on_disconnected() {
  drop_factory();
  registered_ = false;
  global_is_ours_ = false;
  publish();
}

void EngineService::on_global_engine(const gchar* name) {
  global_is_ours_ = is_our_engine(name);
  publish();
}

void EngineService::drop_factory() {
  if (factory_ == nullptr) return;
  // Destroying the factory destroys its engines, which leave through engine_gone.
  ibus_object_destroy(IBUS_OBJECT(factory_));
  g_object_unref(factory_);
  factory_ = nullptr;
}

void EngineService::disconnect_all() {
  let_go_held();
  held_keys_.clear();
  held_for_ = nullptr;
  end_waiting();
  g_cancellable_cancel(cancellable_);
  drop_factory();
  if (bus_ != nullptr) {
    g_signal_handlers_disconnect_by_data(bus_, this);
    ibus_object_destroy(IBUS_OBJECT(bus_));
    g_object_unref(bus_);
    bus_ = nullptr;
  }
  g_object_unref(cancellable_);
  cancellable_ = nullptr;
  registered_ = false;
  global_is_ours_ = false;
  publish();
}

void EngineService::publish() {
  Status status;
  status.connected = bus_ != nullptr && ibus_bus_is_connected(bus_);
  status.registered = status.connected && registered_;
  status.active = status.registered && (global_is_ours_ || focused_ != nullptr);
  status.focused = focused_ != nullptr;
  status.field = field_;
  guint purpose = IBUS_INPUT_PURPOSE_FREE_FORM;
  if (focused_ != nullptr) purpose = engine_purpose(focused_);
  const bool blind = focused_ != nullptr && focused_client_ == BLIND_CLIENT;
  const std::lock_guard lock(state_mutex_);
  status_ = status;
  purpose_ = purpose;
  blind_client_ = blind;
}

IBusEngine* EngineService::create_engine(const gchar* name) {
  if (!is_our_engine(name) || factory_ == nullptr) return nullptr;
  const util::GCharPtr path(
      g_strdup_printf("/uz/imlovar/desktop/Engine/%" G_GUINT64_FORMAT, ++next_engine_));
  GDBusConnection* connection = ibus_service_get_connection(IBUS_SERVICE(factory_));
  IBusEngine* engine = new_engine(name, path.get(), connection, this);
  engines_.insert(engine);
  return engine;
}

bool EngineService::key_event(IBusEngine* engine, guint keyval, guint keycode, guint state) {
  // The release of a held key waits with it, so that the client sees both in order.
  if (held_ && held_->engine == engine && held_->keyval == keyval &&
      (state & IBUS_RELEASE_MASK) != 0) {
    held_->release_held = true;
    return true;
  }
  if (engine != focused_) focus_in(engine, nullptr);  // a key only ever comes from the focused field
  // Applied now, a key would land between our erase and the new text.
  if (waiting_ && waiting_->erased_in == engine) {
    held_keys_.push_back({keyval, keycode, state});
    held_for_ = engine;
    return true;
  }
  let_go_held();  // any other key comes after the held one, never before it
  return deliver(engine, keyval, keycode, state, true);
}

bool EngineService::deliver(IBusEngine* engine, guint keyval, guint keycode, guint state,
                            bool may_hold) {
  const auto key = translate_key(keyval, state);
  if (!key) return false;
  last_key_field_ = field_;
  end_waiting();  // the user typed on: the word waiting for its client is no longer the last
  auto event = key->event();
  const auto meaning = live::classify(event.key_code, event.command, event.control, event.text);
  absorb_resets_ = meaning.kind() == live::KeyClass::Kind::Backspace;
  KeyHold hold(hold_link_, ++next_held_);
  if (may_hold && is_holdable(keyval) && forwarded_keys_reach_the_field(focused_client_)) {
    event.holder = &hold;
  }
  {
    const std::lock_guard lock(sink_mutex_);
    if (sink_ != nullptr) sink_->on_key(event);
  }
  if (hold.held()) {
    // Not in the field yet: what was typed still ends with the word.
    held_ = HeldKeyEvent{engine, keyval, keycode, state, false, false, hold.serial()};
    held_timer_.reset(g_timeout_source_new(static_cast<guint>(live::HELD_KEY_LIMIT.count())));
    g_source_set_callback(held_timer_.get(), held_key_timeout, this, nullptr);
    g_source_attach(held_timer_.get(), g_main_context_get_thread_default());
    return true;
  }
  field_text_.key(meaning);
  return false;
}

void EngineService::let_go(std::uint64_t serial) {
  if (held_ && held_->serial == serial) let_go_held();
}

void EngineService::let_go_held() {
  if (!held_) return;
  if (held_timer_) {
    g_source_destroy(held_timer_.get());
    held_timer_.reset();
  }
  // Never between our erase and its new text: the key goes once that edit has ended.
  if (waiting_ && waiting_->erased_in == held_->engine) {
    held_->due = true;
    return;
  }
  const HeldKeyEvent key = *held_;
  held_.reset();
  if (engines_.contains(key.engine)) {
    ibus_engine_forward_key_event(key.engine, key.keyval, key.keycode, key.state);
    if (key.release_held) {
      ibus_engine_forward_key_event(key.engine, key.keyval, key.keycode,
                                    key.state | IBUS_RELEASE_MASK);
    }
  }
  // The key acts in the client now (a chat box sends and empties itself, Tab moves the focus):
  // nothing typed before it can be edited any more, and a replacement still due is refused.
  ++field_;
  field_text_.reset();
  publish();
  retry_waiting();
}

gboolean EngineService::held_key_timeout(gpointer self) {
  auto* service = static_cast<EngineService*>(self);
  service->held_timer_.reset();  // the source ends as this returns
  service->let_go_held();
  return G_SOURCE_REMOVE;
}

void EngineService::release_held_keys() {
  const auto keys = std::exchange(held_keys_, {});
  IBusEngine* engine = std::exchange(held_for_, nullptr);
  // Keys of a field that went away go with it.
  if (engine == nullptr || !engines_.contains(engine)) return;
  for (const auto& key : keys) {
    ibus_engine_forward_key_event(engine, key.keyval, key.keycode, key.state);
    if (engine == focused_) deliver(engine, key.keyval, key.keycode, key.state, false);
  }
}

void EngineService::focus_in(IBusEngine* engine, const gchar* client) {
  let_go_held();
  if (client != nullptr || engine != focused_) focused_client_ = client != nullptr ? client : "";
  focused_ = engine;
  ++field_;
  absorb_resets_ = false;
  field_text_.reset();
  publish();
  retry_waiting();
}

void EngineService::focus_out(IBusEngine* engine) {
  if (held_ && held_->engine == engine) let_go_held();
  if (engine != focused_) return;
  focused_ = nullptr;
  ++field_;
  absorb_resets_ = false;
  field_text_.reset();
  publish();
  retry_waiting();
}

void EngineService::field_reset(IBusEngine* engine) {
  if (held_ && held_->engine == engine) let_go_held();
  if (engine != focused_) return;
  // GTK resets its input method whenever a BackSpace edits the text, the user's (then an undo
  // must still find the field as it was) or ours; the surrounding text still tells the truth.
  const bool surrounding = (engine->client_capabilities & IBUS_CAP_SURROUNDING_TEXT) != 0;
  if (absorb_resets_ || (waiting_ && waiting_->erased_in == engine)) {
    if (!surrounding) absorb_resets_ = false;  // nothing else would tell a later click
    // The reset comes as the user's BackSpace edits the text: a client that reports its text
    // only before each key (GTK's IBus module) has now applied it.
    if (absorb_resets_) field_text_.backspace_applied();
    retry_waiting();
    return;
  }
  ++field_;
  field_text_.reset();
  publish();
  retry_waiting();
}

void EngineService::purpose_changed(IBusEngine* engine) {
  if (engine != focused_) return;
  publish();
  retry_waiting();
}

void EngineService::surrounding_text(IBusEngine* engine, IBusText* text, guint cursor,
                                     guint anchor) {
  if (engine != focused_ || text == nullptr) return;
  field_text_.surrounding(ibus_text_get_text(text), cursor, anchor);
  if (waiting_ && std::exchange(prompted_, false)) {
    traits_[focused_client_].reports_when_prompted = true;
  }
  // Not from inside the signal: a replacement deletes surrounding text, and IBus drops its copy of
  // `text` then, while the daemon's call that brought it still looks at it after this returns.
  thread_.post([this] { retry_waiting(); });
}

void EngineService::engine_gone(IBusEngine* engine) {
  engines_.erase(engine);
  if (held_ && held_->engine == engine) let_go_held();  // no client left: nothing is forwarded
  focus_out(engine);
}

void EngineService::run_replacement(const std::shared_ptr<Replacement>& job) {
  {
    const std::lock_guard lock(job->mutex);
    if (job->state != Replacement::State::Queued) return;  // its poster gave up waiting
    job->state = Replacement::State::Running;
  }
  end_waiting();  // an older word cannot still be the last one
  const Attempt result = attempt(*job);
  if (result != Attempt::Wait) {
    job->finish(result == Attempt::Made);
    return;
  }
  waiting_ = job;
  waiting_until_ =
      std::chrono::steady_clock::now() + (job->erased_in != nullptr ? ERASE_LIMIT : CATCH_UP_LIMIT);
  ask_for_surrounding_text(focused_);
  prompted_ = false;
  prompts_ = 0;
  // A client known to report only when prompted is prompted at once.
  if (job->erased_in == nullptr && traits_[focused_client_].reports_when_prompted) prompt_client();
  waiting_timer_.reset(g_timeout_source_new(WAITING_TICK_MS));
  g_source_set_callback(waiting_timer_.get(), waiting_tick, this, nullptr);
  g_source_attach(waiting_timer_.get(), g_main_context_get_thread_default());
}

EngineService::Attempt EngineService::attempt(Replacement& job) {
  const std::lock_guard lock(post_mutex_);
  // Half made: only the new text is still to come.
  if (job.erased_in != nullptr) return finish_erase(job);
  if (posting_closed_) return Attempt::Refused;
  IBusEngine* engine = focused_;
  // The word's field must still have the focus, untouched since its last key.
  if (engine == nullptr || field_ != last_key_field_) return Attempt::Refused;
  const guint purpose = engine_purpose(engine);
  if (is_secure(purpose) || purpose == IBUS_INPUT_PURPOSE_TERMINAL) return Attempt::Refused;
  if (focused_client_ == BLIND_CLIENT) return Attempt::Refused;
  // Fewer characters typed here since the client's last reset than are to be erased: the word
  // began somewhere else (a click moved the caret meanwhile).
  if (!field_text_.typed_at_least(job.erase)) return Attempt::Refused;
  const bool surrounding = (engine->client_capabilities & IBUS_CAP_SURROUNDING_TEXT) != 0;
  if (!surrounding) {
    // Forwarded BackSpace keys that never reach the field would leave the word beside its
    // replacement.
    if (job.erase > 0 && !forwarded_keys_reach_the_field(focused_client_)) {
      return Attempt::Refused;
    }
    if (!job.still_current()) return Attempt::Refused;
    // Without surrounding text nothing tells whether the client applied the keys before; a
    // client that applies keys, forwarded keys and commits in the order sent (as the XIM
    // bridge does, synchronously) gets the word replaced.
    for (std::size_t i = 0; i < job.erase; ++i) {
      ibus_engine_forward_key_event(engine, IBUS_KEY_BackSpace, BACKSPACE_KEYCODE, 0);
      ibus_engine_forward_key_event(engine, IBUS_KEY_BackSpace, BACKSPACE_KEYCODE,
                                    IBUS_RELEASE_MASK);
    }
    commit(engine, job);
    return Attempt::Made;
  }
  auto& traits = traits_[focused_client_];
  if (job.erase > 0 && traits.drops_deletions &&
      (traits.drops_backspaces || !forwarded_keys_reach_the_field(focused_client_))) {
    return Attempt::Refused;
  }
  if (!field_text_.confirms_last(job.erase)) return Attempt::Wait;
  if (const auto unit = field_text_.confirmed_unit(); unit != FieldText::Unit::Unknown) {
    traits.cursor_unit = unit;
  }
  if (!job.still_current()) return Attempt::Refused;
  if (job.erase == 0) {
    commit(engine, job);
    return Attempt::Made;
  }
  return erase(engine, job) ? Attempt::Made : Attempt::Wait;
}

bool EngineService::erase(IBusEngine* engine, Replacement& job) {
  const auto& traits = traits_[focused_client_];
  // A deletion counts characters, which a client that counts bytes reads otherwise, unless
  // they are ASCII.
  const bool backspaces_act =
      !traits.drops_backspaces && forwarded_keys_reach_the_field(focused_client_);
  job.by_deletion = !traits.drops_deletions &&
                    (!backspaces_act || field_text_.last_are_ascii(job.erase) ||
                     traits.cursor_unit == FieldText::Unit::Chars);
  if (job.by_deletion) {
    // GTK's IBus module applies a deletion at once and reports the result only with its next
    // key: the new text follows at once.
    const auto count = static_cast<guint>(job.erase);
    ibus_engine_delete_surrounding_text(engine, -static_cast<gint>(count), count);
    commit(engine, job);
    return true;
  }
  job.erased_in = engine;
  field_text_.erasing(job.erase);
  {
    for (std::size_t i = 0; i < job.erase; ++i) {
      ibus_engine_forward_key_event(engine, IBUS_KEY_BackSpace, BACKSPACE_KEYCODE, 0);
      ibus_engine_forward_key_event(engine, IBUS_KEY_BackSpace, BACKSPACE_KEYCODE,
                                    IBUS_RELEASE_MASK);
    }
  }
  // Some clients report the change only when asked.
  ask_for_surrounding_text(engine);
  return false;
}

EngineService::Attempt EngineService::finish_erase(Replacement& job) {
  // The field went away with the word erased: its new text has no place any more.
  if (focused_ != job.erased_in) return Attempt::Refused;
  if (!field_text_.shows_erased()) return Attempt::Wait;
  commit(job.erased_in, job);
  return Attempt::Made;
}

void EngineService::commit(IBusEngine* engine, const Replacement& job) {
  if (!job.text.empty()) {
    ibus_engine_commit_text(engine, ibus_text_new_from_string(job.text.c_str()));
  }
  field_text_.replaced(job.erase, util::utf::to_utf32(job.text));
}

void EngineService::retry_waiting() {
  if (!waiting_) return;
  const bool was_erased = waiting_->erased_in != nullptr;
  const Attempt result = attempt(*waiting_);
  if (result == Attempt::Wait) {
    if (!was_erased && waiting_->erased_in != nullptr) {
      waiting_until_ = std::chrono::steady_clock::now() + ERASE_LIMIT;
    }
    return;
  }
  const auto job = std::move(waiting_);
  job->finish(result == Attempt::Made);
  end_waiting();
}

void EngineService::end_waiting() {
  if (waiting_timer_) {
    g_source_destroy(waiting_timer_.get());
    waiting_timer_.reset();
  }
  if (const auto job = std::exchange(waiting_, nullptr)) job->finish(false);
  // A held Return or Tab came before the keys typed during the edit.
  if (held_ && held_->due) let_go_held();
  release_held_keys();
}

void EngineService::on_wait_expired() {
  Replacement& job = *waiting_;
  if (job.erased_in == nullptr) {
    // The client is quiet and shows the word, but not all that was typed before it: the
    // application changed the field itself. The word is still right where the report says.
    if (field_text_.adopt_report(job.erase)) {
      retry_waiting();
      if (waiting_) return;
    }
  } else {
    // The erase never showed: the client drops that kind of erase. Until it does show, the word
    // stays as typed.
    auto& traits = traits_[focused_client_];
    (job.by_deletion ? traits.drops_deletions : traits.drops_backspaces) = true;
  }
  end_waiting();
}

void EngineService::prompt_client() {
  // GTK 4's IBus module reports only before each key and, once per field, when asked: after a
  // word's terminator it stays quiet until the next key. (Never the Wayland bridge, which would
  // fail on a preedit shown before any was given; its words are never edited anyway.)
  if (focused_ == nullptr || focused_client_ == BLIND_CLIENT || prompts_ >= MAX_PROMPTS) return;
  // Text widgets delete their selection as a preedit starts.
  if (field_text_.shows_selection()) return;
  prompt_surrounding_text(focused_);
  prompted_ = true;
  ++prompts_;
}

gboolean EngineService::waiting_tick(gpointer self) {
  auto* service = static_cast<EngineService*>(self);
  if (std::chrono::steady_clock::now() >= service->waiting_until_) {
    service->on_wait_expired();
    // Still waiting (the timer lives on) or ended (end_waiting destroyed the timer).
    return service->waiting_ ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
  }
  if (service->focused_ != nullptr) {
    ask_for_surrounding_text(service->focused_);
    if (service->waiting_->erased_in == nullptr) service->prompt_client();
  }
  return G_SOURCE_CONTINUE;
}

void EngineService::connected_cb(IBusBus* /*bus*/, gpointer self) {
  static_cast<EngineService*>(self)->on_connected();
}

void EngineService::disconnected_cb(IBusBus* /*bus*/, gpointer self) {
  static_cast<EngineService*>(self)->on_disconnected();
}

void EngineService::global_engine_cb(IBusBus* /*bus*/, const gchar* name, gpointer self) {
  static_cast<EngineService*>(self)->on_global_engine(name);
}

IBusEngine* EngineService::create_engine_cb(IBusFactory* /*factory*/, const gchar* name,
                                            gpointer self) {
  return static_cast<EngineService*>(self)->create_engine(name);
}

}  // namespace imlovar::platform::ibus
