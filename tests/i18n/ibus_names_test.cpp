// The IBus input sources' names and descriptions as a desktop shows them: the component file as
// IBus itself reads it, each engine naming our text domain, and that domain's catalogs (built
// here) translating what it names.
#include <gtest/gtest.h>
#include <ibus.h>
#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <string>

// GNU gettext's documented way to say that LANGUAGE changed.
extern "C" int _nl_msg_cat_cntr;

namespace {

struct Shown {
  std::string longname;
  std::string description;
};

// What a settings program shows for each engine in `language`: dgettext in the engine's domain.
std::vector<Shown> shown_in(const char* language) {
  setenv("LANGUAGE", language, 1);
  ++_nl_msg_cat_cntr;
  std::vector<Shown> shown;
  IBusComponent* component = ibus_component_new_from_file(IMLOVAR_IBUS_COMPONENT);
  if (component == nullptr) {
    ADD_FAILURE() << "IBus cannot read " << IMLOVAR_IBUS_COMPONENT;
    return shown;
  }
  for (GList* engine = ibus_component_get_engines(component); engine; engine = engine->next) {
    auto* desc = IBUS_ENGINE_DESC(engine->data);
    const char* domain = ibus_engine_desc_get_textdomain(desc);
    EXPECT_STREQ(domain, "imlovar") << ibus_engine_desc_get_name(desc);
    if (domain == nullptr || *domain == '\0') continue;
    bindtextdomain(domain, IMLOVAR_BUILD_LOCALE_DIR);
    bind_textdomain_codeset(domain, "UTF-8");
    shown.push_back({dgettext(domain, ibus_engine_desc_get_longname(desc)),
                     dgettext(domain, ibus_engine_desc_get_description(desc))});
  }
  g_object_unref(component);
  return shown;
}

TEST(IBusNames, TheInputSourcesAreNamedInTheDesktopsLanguage) {
  std::setlocale(LC_ALL, "C.UTF-8");
  const auto english = shown_in("en");
  ASSERT_EQ(english.size(), 2u);
  EXPECT_EQ(english[0].longname, "Imlovar (Cyrillic)");
  const auto uzbek = shown_in("uz");
  ASSERT_EQ(uzbek.size(), 2u);
  EXPECT_EQ(uzbek[0].longname, "Imlovar (kirill)");
  EXPECT_EQ(uzbek[1].longname, "Imlovar (lotin)");
  EXPECT_EQ(uzbek[1].description, "AQŞ klaviaturasi; eski özbek lotin imlosidagi sözlar yangi lotinga ötadi");
  const auto russian = shown_in("ru");
  ASSERT_EQ(russian.size(), 2u);
  EXPECT_EQ(russian[0].longname, "Imlovar (кириллица)");
  EXPECT_NE(russian[0].description, english[0].description);
}

}  // namespace
