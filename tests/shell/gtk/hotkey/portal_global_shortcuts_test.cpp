// The portal's side of global shortcuts against a fake portal written here, on a private session
// bus (GTestDBus): what the program asks of the portal, and what it makes of the portal's
// signals. Whether a real desktop portal binds the key is not tested here.
#include "shell/gtk/hotkey/portal_global_shortcuts.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "util/gobject.hpp"

namespace imlovar::shell::gtk::hotkey {
namespace {

using namespace shell::hotkey;
using namespace std::chrono_literals;

constexpr const char* PORTAL_NAME = "org.freedesktop.portal.Desktop";
constexpr const char* PORTAL_PATH = "/org/freedesktop/portal/desktop";
constexpr const char* INTERFACE_XML = R"(
<node>
  <interface name='org.freedesktop.portal.GlobalShortcuts'>
    <method name='CreateSession'>
      <arg type='a{sv}' name='options' direction='in'/>
      <arg type='o' name='handle' direction='out'/>
    </method>
    <method name='BindShortcuts'>
      <arg type='o' name='session_handle' direction='in'/>
      <arg type='a(sa{sv})' name='shortcuts' direction='in'/>
      <arg type='s' name='parent_window' direction='in'/>
      <arg type='a{sv}' name='options' direction='in'/>
      <arg type='o' name='handle' direction='out'/>
    </method>
  </interface>
</node>)";

template <typename Done>
bool pump_until(Done done, std::chrono::milliseconds limit = 10s) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

util::GObjectPtr<GDBusConnection> connect(GTestDBus* bus) {
  return util::GObjectPtr<GDBusConnection>::adopt(g_dbus_connection_new_for_address_sync(
      g_test_dbus_get_bus_address(bus),
      GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                           G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, nullptr));
}

std::string string_option(GVariant* options, const char* key) {
  const char* value = nullptr;
  return g_variant_lookup(options, key, "&s", &value) ? value : "";
}

// Answers like xdg-desktop-portal: the request's path from the caller's name and token, and the
// result as that request's Response signal.
struct FakePortal {
  struct Bind {
    std::string session;
    std::vector<std::pair<std::string, std::string>> shortcuts;  // id, preferred trigger
  };

  explicit FakePortal(GTestDBus* bus) : connection(connect(bus)) {
    const util::UniqueCPtr<GDBusNodeInfo, g_dbus_node_info_unref> node(
        g_dbus_node_info_new_for_xml(INTERFACE_XML, nullptr));
    static const GDBusInterfaceVTable vtable{&FakePortal::on_call, nullptr, nullptr, {}};
    registration = g_dbus_connection_register_object(
        connection.get(), PORTAL_PATH, node->interfaces[0], &vtable, this, nullptr, nullptr);
    const util::GVariantPtr owned(g_dbus_connection_call_sync(
        connection.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "RequestName", g_variant_new("(su)", PORTAL_NAME, 0u), nullptr, G_DBUS_CALL_FLAGS_NONE, -1,
        nullptr, nullptr));
  }
  ~FakePortal() { g_dbus_connection_unregister_object(connection.get(), registration); }

  static void on_call(GDBusConnection* connection, const char* sender, const char*, const char*,
                      const char* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                      gpointer data) {
    auto* self = static_cast<FakePortal*>(data);
    std::string caller = sender + 1;
    for (char& c : caller) c = c == '.' ? '_' : c;
    const util::GVariantPtr options(
        g_variant_get_child_value(parameters, g_variant_n_children(parameters) - 1));
    const std::string request = std::string(PORTAL_PATH) + "/request/" + caller + "/" +
                                string_option(options.get(), "handle_token");
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", request.c_str()));
    GVariantBuilder results;
    g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
    guint32 response = 0;
    if (std::string_view(method) == "CreateSession") {
      ++self->sessions_made;
      self->session = std::string(PORTAL_PATH) + "/session/" + caller + "/" +
                      string_option(options.get(), "session_handle_token");
      response = self->refuse_session ? 1 : 0;
      g_variant_builder_add(&results, "{sv}", "session_handle",
                            g_variant_new_string(self->session.c_str()));
    } else {
      Bind bind;
      const char* session = nullptr;
      GVariantIter* shortcuts = nullptr;
      g_variant_get(parameters, "(&oa(sa{sv})&sa{sv})", &session, &shortcuts, nullptr, nullptr);
      bind.session = session;
      const char* id = nullptr;
      GVariant* properties = nullptr;
      GVariantBuilder bound;
      g_variant_builder_init(&bound, G_VARIANT_TYPE("a(sa{sv})"));
      while (g_variant_iter_loop(shortcuts, "(&s@a{sv})", &id, &properties)) {
        bind.shortcuts.emplace_back(id, string_option(properties, "preferred_trigger"));
        if (self->answer == Answer::ListsOnly && id != self->listed) continue;
        GVariantBuilder info;
        g_variant_builder_init(&info, G_VARIANT_TYPE_VARDICT);
        g_variant_builder_add(&info, "{sv}", "trigger_description",
                              g_variant_new_string("Alt+Shift+A"));
        g_variant_builder_add(&bound, "(sa{sv})", id, &info);
      }
      g_variant_iter_free(shortcuts);
      self->binds.push_back(std::move(bind));
      if (self->answer == Answer::NoList) {
        g_variant_builder_clear(&bound);
      } else {
        g_variant_builder_add(&results, "{sv}", "shortcuts", g_variant_builder_end(&bound));
      }
    }
    g_dbus_connection_emit_signal(connection, sender, request.c_str(),
                                  "org.freedesktop.portal.Request", "Response",
                                  g_variant_new("(ua{sv})", response, &results), nullptr);
  }

  // What the desktop sends when the user presses (or lets go of) a bound shortcut.
  void trigger(const char* signal, const std::string& in_session, const std::string& id) {
    g_dbus_connection_emit_signal(connection.get(), nullptr, PORTAL_PATH,
                                  "org.freedesktop.portal.GlobalShortcuts", signal,
                                  g_variant_new("(ost@a{sv})", in_session.c_str(), id.c_str(),
                                                guint64{0}, g_variant_new("a{sv}", nullptr)),
                                  nullptr);
    g_dbus_connection_flush_sync(connection.get(), nullptr, nullptr);
  }

  // What BindShortcuts answers with success: every shortcut asked for, only `listed` (KDE's
  // portal lists none when it binds none), or no list at all.
  enum class Answer { ListsAll, ListsOnly, NoList };

  util::GObjectPtr<GDBusConnection> connection;
  guint registration = 0;
  Answer answer = Answer::ListsAll;
  std::string listed;
  bool refuse_session = false;
  int sessions_made = 0;
  std::string session;
  std::vector<Bind> binds;
};

class PortalShortcuts : public ::testing::Test {
 protected:
  void SetUp() override {
    bus_ = g_test_dbus_new(G_TEST_DBUS_NONE);
    g_test_dbus_up(bus_);
    client_ = connect(bus_);
    ASSERT_TRUE(client_);
  }
  void TearDown() override {
    shortcuts_.reset();
    portal_.reset();
    client_.reset();
    g_test_dbus_down(bus_);
    g_object_unref(bus_);
  }

  void start() {
    shortcuts_ = make_portal_global_shortcuts(
        client_.get(),
        [this](const Shortcut& shortcut, ShortcutState state) {
          events_.emplace_back(describe(shortcut), state);
        },
        [this](const std::string& reason) { unavailable_.push_back(reason); });
  }

  // Sends `signal` and waits for a later marker press on another shortcut, so that a signal
  // that changed nothing is known to have been seen.
  void send_then_settle(const char* signal, const std::string& session, const std::string& id) {
    portal_->trigger(signal, session, id);
    const std::size_t before = events_.size();
    portal_->trigger("Activated", portal_->session, MARKER_ID);
    portal_->trigger("Deactivated", portal_->session, MARKER_ID);
    ASSERT_TRUE(pump_until([&] { return events_.size() >= before + 2; }));
    events_.erase(events_.end() - 2, events_.end());
  }

  static inline const Shortcut MARKER{modifier::CONTROL, "AB07"};
  static inline const std::string MARKER_ID = describe(MARKER);

  GTestDBus* bus_ = nullptr;
  util::GObjectPtr<GDBusConnection> client_;
  std::optional<FakePortal> portal_;
  std::unique_ptr<GlobalShortcuts> shortcuts_;
  std::vector<std::pair<std::string, ShortcutState>> events_;
  std::vector<std::string> unavailable_;
};

TEST(PortalTrigger, NamesTheModifiersAndTheUsKeyAtThePosition) {
  const std::pair<Shortcut, std::string> cases[] = {
      {{modifier::ALT | modifier::SHIFT, "AC01"}, "ALT+SHIFT+a"},
      {{modifier::CONTROL | modifier::SUPER, "AD10"}, "CTRL+LOGO+p"},
      {{0, "AB07"}, "m"},
      {{modifier::ALT, "AD01"}, "ALT+q"},
      {{modifier::ALT, "AC10"}, ""},  // past the row's letters
      {{modifier::ALT, "AB00"}, ""},
      {{modifier::ALT, "TLDE"}, ""},
      {{modifier::ALT, "AC1"}, ""},
  };
  for (const auto& [shortcut, trigger] : cases) {
    EXPECT_EQ(portal_trigger(shortcut), trigger) << describe(shortcut);
  }
}

TEST_F(PortalShortcuts, BindsTheShortcutInItsSessionAndReportsPressesAndReleases) {
  portal_.emplace(bus_);
  start();
  ASSERT_TRUE(shortcuts_->register_shortcut(panel_shortcut()));
  ASSERT_TRUE(pump_until([&] { return !portal_->binds.empty(); }));
  ASSERT_TRUE(shortcuts_->register_shortcut(MARKER));
  ASSERT_TRUE(pump_until([&] { return portal_->binds.size() == 2; }));
  EXPECT_EQ(portal_->sessions_made, 1);
  EXPECT_EQ(portal_->binds[0].session, portal_->session);
  const std::string id = describe(panel_shortcut());
  using Bound = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(portal_->binds[0].shortcuts, (Bound{{id, "ALT+SHIFT+a"}}));
  EXPECT_EQ(portal_->binds[1].shortcuts, (Bound{{id, "ALT+SHIFT+a"}, {MARKER_ID, "CTRL+m"}}));

  portal_->trigger("Activated", portal_->session, id);
  ASSERT_TRUE(pump_until([&] { return events_.size() == 1; }));
  send_then_settle("Activated", portal_->session, id);            // held: no second press
  send_then_settle("Activated", portal_->session + "x", id);      // another session's
  send_then_settle("Activated", portal_->session, "Alt+<AC02>");  // not ours
  portal_->trigger("Deactivated", portal_->session, id);
  ASSERT_TRUE(pump_until([&] { return events_.size() == 2; }));
  send_then_settle("Deactivated", portal_->session, id);  // released already
  using Events = std::vector<std::pair<std::string, ShortcutState>>;
  EXPECT_EQ(events_, (Events{{id, ShortcutState::Pressed}, {id, ShortcutState::Released}}));
  EXPECT_TRUE(unavailable_.empty());
}

TEST_F(PortalShortcuts, RefusesAShortcutTwiceAndAKeyItCannotName) {
  portal_.emplace(bus_);
  start();
  EXPECT_TRUE(shortcuts_->register_shortcut(panel_shortcut()));
  EXPECT_FALSE(shortcuts_->register_shortcut(panel_shortcut()));
  EXPECT_FALSE(shortcuts_->register_shortcut({modifier::ALT, "TLDE"}));
}

TEST_F(PortalShortcuts, WithoutAPortalSaysSoOnceAndKeepsTheShortcutQuietly) {
  start();
  EXPECT_TRUE(shortcuts_->register_shortcut(panel_shortcut()));
  ASSERT_TRUE(pump_until([&] { return !unavailable_.empty(); }));
  EXPECT_NE(unavailable_[0].find("no portal offers global shortcuts"), std::string::npos)
      << unavailable_[0];
  pump_until([] { return false; }, 200ms);
  EXPECT_EQ(unavailable_.size(), 1u);
  EXPECT_TRUE(events_.empty());
}

// A portal answering with success may still have bound nothing: its list of shortcuts tells.
TEST_F(PortalShortcuts, ASuccessThatBindsNoKeyIsSaid) {
  const std::string id = describe(panel_shortcut());
  struct Case {
    FakePortal::Answer answer;
    std::string listed;
    bool said;
  };
  portal_.emplace(bus_);
  for (const Case& c : {Case{FakePortal::Answer::ListsOnly, "", true},
                        Case{FakePortal::Answer::ListsOnly, MARKER_ID, true},
                        Case{FakePortal::Answer::ListsOnly, id, false},
                        Case{FakePortal::Answer::ListsAll, "", false},
                        Case{FakePortal::Answer::NoList, "", false}}) {
    SCOPED_TRACE("listed: '" + c.listed + "'");
    shortcuts_.reset();
    unavailable_.clear();
    portal_->binds.clear();
    portal_->answer = c.answer;
    portal_->listed = c.listed;
    start();
    events_.clear();
    EXPECT_TRUE(shortcuts_->register_shortcut(panel_shortcut()));
    ASSERT_TRUE(pump_until([&] { return !portal_->binds.empty(); }));
    // The portal's signals arrive in order: once a press sent after the answer is seen, the
    // answer has been dealt with.
    portal_->trigger("Activated", portal_->session, id);
    ASSERT_TRUE(pump_until([&] { return !events_.empty(); }));
    if (c.said) {
      ASSERT_EQ(unavailable_.size(), 1u);
      EXPECT_NE(unavailable_[0].find("bound no key for " + id), std::string::npos)
          << unavailable_[0];
    } else {
      EXPECT_TRUE(unavailable_.empty()) << unavailable_.front();
    }
  }
}

TEST_F(PortalShortcuts, ARefusedSessionMeansNoShortcut) {
  portal_.emplace(bus_);
  portal_->refuse_session = true;
  start();
  EXPECT_TRUE(shortcuts_->register_shortcut(panel_shortcut()));
  ASSERT_TRUE(pump_until([&] { return !unavailable_.empty(); }));
  EXPECT_EQ(unavailable_[0], "the desktop refused a global-shortcuts session");
  EXPECT_TRUE(portal_->binds.empty());
}

}  // namespace
}  // namespace imlovar::shell::gtk::hotkey
