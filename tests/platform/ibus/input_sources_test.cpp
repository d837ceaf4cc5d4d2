// Whether the user added our engine to their input sources, read from GSettings (here the
// in-memory backend, written by the test as the desktop's settings would be).
#include "platform/ibus/input_sources.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "util/gobject.hpp"

namespace imlovar::platform::ibus {
namespace {

class InputSources : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("GSETTINGS_BACKEND", "memory", 1); }

  void SetUp() override {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    for (const char* id : {"org.gnome.desktop.input-sources", "org.freedesktop.ibus.general"}) {
      const util::UniqueCPtr<GSettingsSchema, g_settings_schema_unref> schema(
          source ? g_settings_schema_source_lookup(source, id, TRUE) : nullptr);
      if (!schema) GTEST_SKIP() << id << " is not installed";
    }
    gnome_ = util::GObjectPtr<GSettings>::adopt(g_settings_new("org.gnome.desktop.input-sources"));
    ibus_ = util::GObjectPtr<GSettings>::adopt(g_settings_new("org.freedesktop.ibus.general"));
    g_settings_reset(gnome_.get(), "sources");
    g_settings_reset(ibus_.get(), "preload-engines");
  }

  util::GObjectPtr<GSettings> gnome_;
  util::GObjectPtr<GSettings> ibus_;
};

TEST_F(InputSources, GnomesListCountsOnlyOurIbusEngines) {
  EXPECT_FALSE(imlovar_input_source_configured());
  struct Case {
    const char* list;
    bool ours;
  };
  const Case cases[] = {
      {"[('xkb', 'us'), ('xkb', 'uz')]", false},
      {"[('xkb', 'us'), ('ibus', 'imlovar-cyrillic')]", true},
      {"[('ibus', 'imlovar-latin')]", true},
      {"[('xkb', 'imlovar-latin'), ('ibus', 'anthy')]", false},  // a layout is no engine
  };
  for (const auto& c : cases) {
    g_settings_set_value(gnome_.get(), "sources", g_variant_new_parsed(c.list));
    EXPECT_EQ(imlovar_input_source_configured(), c.ours) << c.list;
  }
}

TEST_F(InputSources, IbusOwnListCountsElsewhere) {
  g_settings_set_strv(ibus_.get(), "preload-engines",
                      std::array<const char*, 3>{"xkb:us::eng", "anthy", nullptr}.data());
  EXPECT_FALSE(imlovar_input_source_configured());
  g_settings_set_strv(
      ibus_.get(), "preload-engines",
      std::array<const char*, 3>{"xkb:us::eng", "imlovar-cyrillic", nullptr}.data());
  EXPECT_TRUE(imlovar_input_source_configured());
}

}  // namespace
}  // namespace imlovar::platform::ibus
