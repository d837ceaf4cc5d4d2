#include "platform/ibus/engine.hpp"

namespace {

struct ImlovarEngine {
  IBusEngine parent;
  imlovar::platform::ibus::EngineHost* host;
  guint purpose;
};

struct ImlovarEngineClass {
  IBusEngineClass parent;
};

G_DEFINE_TYPE(ImlovarEngine, imlovar_engine, IBUS_TYPE_ENGINE)

ImlovarEngine* self(IBusEngine* engine) { return reinterpret_cast<ImlovarEngine*>(engine); }

IBusEngineClass* parent_class() { return IBUS_ENGINE_CLASS(imlovar_engine_parent_class); }

gboolean process_key_event(IBusEngine* engine, guint keyval, guint keycode, guint state) {
  auto* host = self(engine)->host;
  // Only a key held until its word is replaced is kept back; it is forwarded later.
  return host != nullptr && host->key_event(engine, keyval, keycode, state) ? TRUE : FALSE;
}

void focus_in(IBusEngine* engine) {
  if (auto* chain = parent_class()->focus_in) chain(engine);
  imlovar::platform::ibus::ask_for_surrounding_text(engine);
  if (auto* host = self(engine)->host) host->focus_in(engine, "");
}

void focus_in_id(IBusEngine* engine, const gchar* object_path, const gchar* client) {
  if (auto* chain = parent_class()->focus_in_id) chain(engine, object_path, client);
  auto* host = self(engine)->host;
  if (host == nullptr) return;
  // With no field focused the daemon parks the global engine on an input context of its own,
  // which no application shows.
  if (g_strcmp0(client, "fake") == 0) {
    host->focus_out(engine);
  } else {
    imlovar::platform::ibus::ask_for_surrounding_text(engine);
    host->focus_in(engine, client != nullptr ? client : "");
  }
}

void focus_out(IBusEngine* engine) {
  if (auto* chain = parent_class()->focus_out) chain(engine);
  if (auto* host = self(engine)->host) host->focus_out(engine);
}

void focus_out_id(IBusEngine* engine, const gchar* object_path) {
  if (auto* chain = parent_class()->focus_out_id) chain(engine, object_path);
  if (auto* host = self(engine)->host) host->focus_out(engine);
}

void enable(IBusEngine* engine) {
  if (auto* chain = parent_class()->enable) chain(engine);
  imlovar::platform::ibus::ask_for_surrounding_text(engine);
  if (auto* host = self(engine)->host) host->field_reset(engine);
}

void disable(IBusEngine* engine) {
  if (auto* chain = parent_class()->disable) chain(engine);
  if (auto* host = self(engine)->host) host->focus_out(engine);
}

void reset(IBusEngine* engine) {
  if (auto* chain = parent_class()->reset) chain(engine);
  if (auto* host = self(engine)->host) host->field_reset(engine);
}

void set_content_type(IBusEngine* engine, guint purpose, guint hints) {
  if (auto* chain = parent_class()->set_content_type) chain(engine, purpose, hints);
  self(engine)->purpose = purpose;
  if (auto* host = self(engine)->host) host->purpose_changed(engine);
}

void set_surrounding_text(IBusEngine* engine, IBusText* text, guint cursor, guint anchor) {
  if (auto* chain = parent_class()->set_surrounding_text) chain(engine, text, cursor, anchor);
  if (auto* host = self(engine)->host) host->surrounding_text(engine, text, cursor, anchor);
}

void destroy(IBusObject* object) {
  auto* engine = self(IBUS_ENGINE(object));
  if (auto* host = engine->host) {
    engine->host = nullptr;
    host->engine_gone(IBUS_ENGINE(object));
  }
  IBUS_OBJECT_CLASS(imlovar_engine_parent_class)->destroy(object);
}

void imlovar_engine_class_init(ImlovarEngineClass* klass) {
  auto* engine_class = IBUS_ENGINE_CLASS(klass);
  engine_class->process_key_event = process_key_event;
  engine_class->focus_in = focus_in;
  engine_class->focus_in_id = focus_in_id;
  engine_class->focus_out = focus_out;
  engine_class->focus_out_id = focus_out_id;
  engine_class->enable = enable;
  engine_class->disable = disable;
  engine_class->reset = reset;
  engine_class->set_content_type = set_content_type;
  engine_class->set_surrounding_text = set_surrounding_text;
  IBUS_OBJECT_CLASS(klass)->destroy = destroy;
}

void imlovar_engine_init(ImlovarEngine* engine) {
  engine->host = nullptr;
  engine->purpose = IBUS_INPUT_PURPOSE_FREE_FORM;
}

}  // namespace

namespace imlovar::platform::ibus {

IBusEngine* new_engine(const gchar* engine_name, const gchar* object_path,
                       GDBusConnection* connection, EngineHost* host) {
  auto* engine = static_cast<ImlovarEngine*>(
      g_object_new(imlovar_engine_get_type(), "engine-name", engine_name, "object-path",
                   object_path, "connection", connection, "has-focus-id", TRUE, nullptr));
  engine->host = host;
  return IBUS_ENGINE(engine);
}

GType engine_type() { return imlovar_engine_get_type(); }

guint engine_purpose(IBusEngine* engine) { return self(engine)->purpose; }

void ask_for_surrounding_text(IBusEngine* engine) {
  // Called with nothing to fill in, it only sends the daemon the request for the client.
  ibus_engine_get_surrounding_text(engine, nullptr, nullptr, nullptr);
}

void prompt_surrounding_text(IBusEngine* engine) {
  // A client without a preedit of its own would have the daemon's panel show it instead.
  constexpr guint needed = IBUS_CAP_PREEDIT_TEXT | IBUS_CAP_SURROUNDING_TEXT;
  if ((engine->client_capabilities & needed) != needed) return;
  ibus_engine_show_preedit_text(engine);
  ibus_engine_hide_preedit_text(engine);
}

}  // namespace imlovar::platform::ibus
