#include "ibus_client.hpp"

#include <cstdlib>
#include <thread>
#include <utility>

#include "util/utf.hpp"

namespace imlovar::platform::ibus::testing {

bool pump_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    if (!g_main_context_iteration(nullptr, FALSE)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  return true;
}

void pump_for(std::chrono::milliseconds time) {
  pump_until([] { return false; }, time);
}

Field::Field(IBusInputContext* context, guint capabilities, Counting counting)
    : context_(context), capabilities_(capabilities), counting_(counting) {
  g_signal_connect(context_, "commit-text", G_CALLBACK(on_commit), this);
  g_signal_connect(context_, "delete-surrounding-text", G_CALLBACK(on_delete), this);
  g_signal_connect(context_, "forward-key-event", G_CALLBACK(on_forward), this);
  g_signal_connect(context_, "require-surrounding-text", G_CALLBACK(on_require_surrounding), this);
  g_signal_connect(context_, "show-preedit-text", G_CALLBACK(on_show_preedit), this);
  g_signal_connect(context_, "hide-preedit-text", G_CALLBACK(on_hide_preedit), this);
}

Field::~Field() {
  g_signal_handlers_disconnect_by_data(context_, this);
  ibus_proxy_destroy(IBUS_PROXY(context_));
  g_object_unref(context_);
}

void Field::focus() { ibus_input_context_focus_in(context_); }
void Field::blur() { ibus_input_context_focus_out(context_); }
void Field::reset() { ibus_input_context_reset(context_); }

void Field::set_purpose(IBusInputPurpose purpose) {
  ibus_input_context_set_content_type(context_, purpose, IBUS_INPUT_HINT_NONE);
}

bool Field::press(guint keyval, guint state) {
  if (reports_before_keys_) report();
  const bool down = ibus_input_context_process_key_event(context_, keyval, 0, state);
  const bool up =
      ibus_input_context_process_key_event(context_, keyval, 0, state | IBUS_RELEASE_MASK);
  if (!down) {
    if (holding_) {
      held_.emplace_back(keyval, state);
    } else {
      apply_key(keyval, state);
    }
  }
  return down || up;
}

void Field::hold_keys() { holding_ = true; }

void Field::release_keys() {
  holding_ = false;
  while (!held_.empty()) {
    const auto [keyval, state] = held_.front();
    held_.pop_front();
    apply_key(keyval, state);
  }
}

void Field::set_text(std::u32string_view text, std::u32string_view after_cursor) {
  text_ = text;
  cursor_ = text_.size();
  anchor_ = cursor_;
  text_ += after_cursor;
  report();
}

void Field::complete_inline(std::u32string_view completion) {
  text_.insert(cursor_, completion);
  anchor_ = cursor_ + completion.size();
  report();
}

// What a text widget does with a selection as text comes in or BackSpace erases.
bool Field::drop_selection() {
  if (anchor_ <= cursor_) return false;
  text_.erase(cursor_, anchor_ - cursor_);
  anchor_ = cursor_;
  return true;
}

std::string Field::text() const {
  std::string out;
  for (const char32_t c : text_) util::utf::append_utf8(out, c);
  return out;
}

// What a toolkit does with a key the engine let through: text keys insert their character,
// BackSpace erases one, Return sends in a chat box, shortcuts and other keys leave the text
// alone.
void Field::apply_key(guint keyval, guint state) {
  if (keyval == IBUS_KEY_Return && sends_on_return_) {
    edits_.push_back("send " + text());
    text_.clear();
    cursor_ = 0;
  } else if (keyval == IBUS_KEY_BackSpace) {
    if (reports_before_keys_) ibus_input_context_reset(context_);
    if (!drop_selection()) erase_before_cursor();
  } else if ((state & (IBUS_CONTROL_MASK | IBUS_MOD1_MASK)) == 0) {
    const gunichar c = ibus_keyval_to_unicode(keyval);
    if (c == 0 || g_unichar_iscntrl(c)) return;
    drop_selection();
    text_.insert(cursor_++, 1, c);
    // GTK 3's IBus module commits a character the engine let through, and reports after it;
    // GTK 4's hands it to its fallback input method, which does not.
    if (!gtk4_module_) report();
    return;
  } else {
    return;
  }
  if (!reports_before_keys_) report();
}

void Field::erase_before_cursor() {
  if (cursor_ == 0) return;
  text_.erase(--cursor_, 1);
}

void Field::report() {
  if ((capabilities_ & IBUS_CAP_SURROUNDING_TEXT) == 0 ||
      !ibus_input_context_needs_surrounding_text(context_)) {
    return;
  }
  ++reports_;
  const auto offset = [&](std::size_t chars) {
    if (counting_ != Counting::Bytes) return chars;
    std::string before;
    for (std::size_t i = 0; i < chars; ++i) util::utf::append_utf8(before, text_[i]);
    return before.size();
  };
  const std::size_t anchor = anchor_ > cursor_ ? anchor_ : cursor_;
  ibus_input_context_set_surrounding_text(context_, ibus_text_new_from_string(text().c_str()),
                                          static_cast<guint32>(offset(cursor_)),
                                          static_cast<guint32>(offset(anchor)));
}

void Field::press_without_waiting(guint keyval) {
  for (const guint state : {0u, static_cast<guint>(IBUS_RELEASE_MASK)}) {
    ibus_input_context_process_key_event_async(context_, keyval, 0, state, -1, nullptr, nullptr,
                                               nullptr);
  }
}

bool Field::type(std::u32string_view text) {
  bool swallowed = false;
  for (const char32_t c : text) swallowed = press(ibus_unicode_to_keyval(c)) || swallowed;
  return swallowed;
}

void Field::on_commit(IBusInputContext*, IBusText* text, gpointer self) {
  auto* field = static_cast<Field*>(self);
  const char* utf8 = ibus_text_get_text(text);
  field->edits_.push_back(std::string("commit ") + utf8);
  const std::u32string typed = util::utf::to_utf32(utf8);
  field->drop_selection();
  field->text_.insert(field->cursor_, typed);
  field->cursor_ += typed.size();
  field->report();
}

void Field::on_delete(IBusInputContext*, gint offset, guint count, gpointer self) {
  auto* field = static_cast<Field*>(self);
  field->edits_.push_back("delete " + std::to_string(offset) + " " + std::to_string(count));
  if (field->counting_ == Counting::DropsDeletions) return;
  if (field->counting_ == Counting::Bytes) {
    // Only deletions before the cursor, as the engine makes them: whole characters until at
    // least `count` bytes are gone.
    std::size_t bytes = 0;
    while (bytes < count && field->cursor_ > 0) {
      std::string one;
      util::utf::append_utf8(one, field->text_[field->cursor_ - 1]);
      bytes += one.size();
      field->erase_before_cursor();
    }
    return;
  }
  const auto start = static_cast<long>(field->cursor_) + offset;
  if (start < 0 || static_cast<std::size_t>(start) + count > field->text_.size()) return;
  field->text_.erase(static_cast<std::size_t>(start), count);
  if (field->cursor_ > static_cast<std::size_t>(start)) {
    field->cursor_ = std::max(static_cast<std::size_t>(start), field->cursor_ - count);
  }
}

void Field::on_forward(IBusInputContext*, guint keyval, guint, guint state, gpointer self) {
  auto* field = static_cast<Field*>(self);
  const bool release = (state & IBUS_RELEASE_MASK) != 0;
  field->edits_.push_back("forward " + std::to_string(keyval) + " " +
                          (release ? "release" : "press"));
  if (release) return;
  if (field->gtk4_module_) {
    const gunichar c = ibus_keyval_to_unicode(keyval);
    if (c != 0 && !g_unichar_iscntrl(c) && (state & (IBUS_CONTROL_MASK | IBUS_MOD1_MASK)) == 0) {
      field->text_.insert(field->cursor_++, 1, c);
    }
    return;
  }
  if (field->holding_) {
    field->held_.emplace_back(keyval, state);
  } else {
    field->apply_key(keyval, state);
  }
}

void Field::on_require_surrounding(IBusInputContext*, gpointer self) {
  auto* field = static_cast<Field*>(self);
  if (field->reports_before_keys_ && std::exchange(field->was_asked_, true)) return;
  field->report();
}

void Field::on_show_preedit(IBusInputContext*, gpointer self) {
  auto* field = static_cast<Field*>(self);
  ++field->preedits_shown_;
  // GTK's IBus modules report their text as a preedit comes into view.
  if (!field->reports_before_keys_ || std::exchange(field->preedit_shown_, true)) return;
  field->report();
}

void Field::on_hide_preedit(IBusInputContext*, gpointer self) {
  static_cast<Field*>(self)->preedit_shown_ = false;
}

IbusClient::IbusClient() {
  const char* address = std::getenv("IBUS_ADDRESS");
  if (address == nullptr) return;
  connection_ = g_dbus_connection_new_for_address_sync(
      address,
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, nullptr);
}

IbusClient::~IbusClient() {
  if (connection_ == nullptr) return;
  g_dbus_connection_close_sync(connection_, nullptr, nullptr);
  g_object_unref(connection_);
}

std::unique_ptr<Field> IbusClient::field(guint capabilities, Counting counting,
                                         const char* client) {
  GVariant* reply = g_dbus_connection_call_sync(
      connection_, IBUS_SERVICE_IBUS, IBUS_PATH_IBUS, IBUS_INTERFACE_IBUS, "CreateInputContext",
      g_variant_new("(s)", client), G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE, -1,
      nullptr, nullptr);
  if (reply == nullptr) return nullptr;
  const gchar* path = nullptr;
  g_variant_get(reply, "(&o)", &path);
  IBusInputContext* context = ibus_input_context_new(path, connection_, nullptr, nullptr);
  g_variant_unref(reply);
  if (context == nullptr) return nullptr;
  ibus_input_context_set_capabilities(context, capabilities | IBUS_CAP_FOCUS);
  return std::make_unique<Field>(context, capabilities, counting);
}

bool IbusClient::set_global_engine(const char* engine) {
  GVariant* reply = g_dbus_connection_call_sync(
      connection_, IBUS_SERVICE_IBUS, IBUS_PATH_IBUS, IBUS_INTERFACE_IBUS, "SetGlobalEngine",
      g_variant_new("(s)", engine), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
  if (reply == nullptr) return false;
  g_variant_unref(reply);
  return true;
}

bool IbusClient::own_name(const char* name) {
  GVariant* reply = g_dbus_connection_call_sync(
      connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
      "RequestName", g_variant_new("(su)", name, 4u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE,
      -1, nullptr, nullptr);
  if (reply == nullptr) return false;
  guint32 result = 0;
  g_variant_get(reply, "(u)", &result);
  g_variant_unref(reply);
  return result == 1;
}

}  // namespace imlovar::platform::ibus::testing
