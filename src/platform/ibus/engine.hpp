// The engine object the factory hands the IBus daemon. It keeps no state of its own beyond the
// field's content purpose: every call of the daemon is passed to its host, on the IBus thread.
// Whenever it gets a field it asks the client to report the text around the cursor.
#pragma once

#include <ibus.h>

namespace imlovar::platform::ibus {

class EngineHost {
 public:
  virtual ~EngineHost() = default;
  // A key of the focused field; true to hold it back (the engine swallows it), false to let the
  // client apply it.
  virtual bool key_event(IBusEngine* engine, guint keyval, guint keycode, guint state) = 0;
  // The engine got or lost an input field (focus in/out, enable/disable) or the client reset
  // it (the cursor moved or the text changed under the client's own hand).
  // `client` names the client program as it introduced itself to the daemon (empty if unknown).
  virtual void focus_in(IBusEngine* engine, const gchar* client) = 0;
  virtual void focus_out(IBusEngine* engine) = 0;
  virtual void field_reset(IBusEngine* engine) = 0;
  // The focused field's content purpose changed.
  virtual void purpose_changed(IBusEngine* engine) = 0;
  // The client reported the text around its cursor: `text`, the cursor and the selection's
  // other end in characters into it.
  virtual void surrounding_text(IBusEngine* engine, IBusText* text, guint cursor, guint anchor) = 0;
  // The daemon destroyed the engine; it must not be used after this returns.
  virtual void engine_gone(IBusEngine* engine) = 0;
};

// A new engine (floating reference, as the factory wants it) that asks the daemon to name the
// focused input context with each focus change.
IBusEngine* new_engine(const gchar* engine_name, const gchar* object_path,
                       GDBusConnection* connection, EngineHost* host);

// The engine's type, for ibus_factory_add_engine.
GType engine_type();

// The content purpose (IBusInputPurpose) the client gave the engine's field.
guint engine_purpose(IBusEngine* engine);

// Asks the client of the engine's field to report its surrounding text now and after each change
// (a client sends it only to engines that asked).
void ask_for_surrounding_text(IBusEngine* engine);

// Prompts a client that answers that request only once per field (GTK's IBus module) to report
// its surrounding text again: it does whenever a preedit is shown. An empty one, shown and hidden
// at once, leaves the field's text as it is, but for a selection: GTK's text widgets delete theirs
// as a preedit starts.
void prompt_surrounding_text(IBusEngine* engine);

}  // namespace imlovar::platform::ibus
