#include "platform/ibus/input_sources.hpp"

#include <gio/gio.h>

#include <algorithm>
#include <string_view>

#include "platform/ibus/names.hpp"
#include "util/gobject.hpp"

namespace imlovar::platform::ibus {
namespace {

bool is_our_engine(std::string_view name) {
  return std::find(ENGINE_NAMES.begin(), ENGINE_NAMES.end(), name) != ENGINE_NAMES.end();
}

// The value of `key` in the schema `id`, when the schema is installed and has the key.
util::GVariantPtr setting(const char* id, const char* key) {
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  if (source == nullptr) return nullptr;
  const util::UniqueCPtr<GSettingsSchema, g_settings_schema_unref> schema(
      g_settings_schema_source_lookup(source, id, TRUE));
  if (!schema || !g_settings_schema_has_key(schema.get(), key)) return nullptr;
  const auto settings =
      util::GObjectPtr<GSettings>::adopt(g_settings_new_full(schema.get(), nullptr, nullptr));
  return util::GVariantPtr(g_settings_get_value(settings.get(), key));
}

}  // namespace

bool imlovar_input_source_configured() {
  if (const auto sources = setting("org.gnome.desktop.input-sources", "sources");
      sources && g_variant_is_of_type(sources.get(), G_VARIANT_TYPE("a(ss)"))) {
    GVariantIter iter;
    g_variant_iter_init(&iter, sources.get());
    const gchar* type = nullptr;
    const gchar* name = nullptr;
    while (g_variant_iter_next(&iter, "(&s&s)", &type, &name)) {
      if (std::string_view(type) == "ibus" && is_our_engine(name)) return true;
    }
  }
  if (const auto engines = setting("org.freedesktop.ibus.general", "preload-engines");
      engines && g_variant_is_of_type(engines.get(), G_VARIANT_TYPE_STRING_ARRAY)) {
    GVariantIter iter;
    g_variant_iter_init(&iter, engines.get());
    const gchar* name = nullptr;
    while (g_variant_iter_next(&iter, "&s", &name)) {
      if (is_our_engine(name)) return true;
    }
  }
  return false;
}

}  // namespace imlovar::platform::ibus
