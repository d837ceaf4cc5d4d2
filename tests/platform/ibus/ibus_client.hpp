// A test client of the IBus daemon, as a toolkit's input-method module would be: input contexts
// on a D-Bus connection of its own (not libibus's shared bus, which belongs to the engine side of
// this process), with a record of what the engine did to each field.
#pragma once

#include <ibus.h>

#include <chrono>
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

class Field {
 public:
  Field(IBusInputContext* context);
  ~Field();
  Field(const Field&) = delete;
  Field& operator=(const Field&) = delete;

  void focus();
  void blur();
  void set_purpose(IBusInputPurpose purpose);
  // One key press and release, as the daemon's client sends them; true when the engine said it
  // handled (swallowed) either of them.
  bool press(guint keyval, guint state = 0);
  // A press and release sent without waiting for the daemon's answers.
  void press_without_waiting(guint keyval);
  // One press per character, by its keyval; true when any was swallowed.
  bool type(std::u32string_view text);

  // "delete <offset> <count>", "commit <text>", "forward <keyval> press|release", in order.
  const std::vector<std::string>& edits() const { return edits_; }

 private:
  static void on_commit(IBusInputContext*, IBusText* text, gpointer self);
  static void on_delete(IBusInputContext*, gint offset, guint count, gpointer self);
  static void on_forward(IBusInputContext*, guint keyval, guint keycode, guint state,
                         gpointer self);

  IBusInputContext* context_;
  std::vector<std::string> edits_;
};

class IbusClient {
 public:
  // Connects to $IBUS_ADDRESS; `connected()` says whether that worked.
  IbusClient();
  ~IbusClient();

  bool connected() const { return connection_ != nullptr; }
  // A new input context with these capabilities (IBUS_CAP_FOCUS is always added).
  std::unique_ptr<Field> field(guint capabilities);
  // Makes `engine` the daemon's global engine, as a desktop's input-source switch does.
  bool set_global_engine(const char* engine);
  // Takes a name on the IBus bus for this connection; true when it is ours.
  bool own_name(const char* name);

 private:
  GDBusConnection* connection_ = nullptr;
};

}  // namespace imlovar::platform::ibus::testing
