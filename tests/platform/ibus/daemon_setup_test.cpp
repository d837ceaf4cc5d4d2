// Set-up against a real ibus-daemon (tests/support/with-ibus.sh). KnownEngines: the daemon read our
// component when it started. LateComponent: it started before our component was installed (its
// component folder IMLOVAR_LATE_COMPONENT_DIR was empty; IMLOVAR_LATE_COMPONENT is the file to
// install), as on a desktop where Imlovar is installed while the user is logged in.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/ibus/daemon_control.hpp"
#include "platform/ibus/platform.hpp"
#include "util/gobject.hpp"
#include "util/user_texts.hpp"

namespace imlovar::platform::ibus {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Pumps the default main context until `done`; the bound only guards hangs.
template <typename Done>
bool pump_until(Done done, std::chrono::seconds limit = 30s) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

util::GObjectPtr<GDBusConnection> connect_to_daemon() {
  return util::GObjectPtr<GDBusConnection>::adopt(g_dbus_connection_new_for_address_sync(
      std::getenv("IBUS_ADDRESS"),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, nullptr));
}

// The daemon still answers on `connection`: it has not restarted since that was opened.
bool same_daemon(GDBusConnection* connection) {
  const char* no_names[] = {nullptr};
  const util::GVariantPtr reply(g_dbus_connection_call_sync(
      connection, "org.freedesktop.IBus", "/org/freedesktop/IBus", "org.freedesktop.IBus",
      "GetEnginesByNames", g_variant_new("(^as)", no_names), nullptr,
      G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr));
  return reply != nullptr;
}

TEST(KnownEngines, TheHintIsTheInputSourceOneAndNoStepIsOfferedOrTaken) {
  EXPECT_EQ(DaemonControl::for_session().knows_our_engines(), true);
  const auto platform = make_ibus_platform();
  EXPECT_EQ(platform->permission_hint(), PERMISSION_HINT);
  EXPECT_EQ(platform->setup_step_label(), "");
  const auto before = connect_to_daemon();
  ASSERT_TRUE(before);
  EXPECT_FALSE(platform->run_setup_step()) << "a daemon that knows our engines is not restarted";
  EXPECT_TRUE(same_daemon(before.get()));
}

TEST(LateComponent, TheDaemonIsNamedAsTheCauseAndItsRestartOnAClickFindsTheEngines) {
  const char* late = std::getenv("IMLOVAR_LATE_COMPONENT");
  const char* folder = std::getenv("IMLOVAR_LATE_COMPONENT_DIR");
  ASSERT_TRUE(late != nullptr && folder != nullptr) << "run by ctest (platform_ibus_setup_late)";
  // Installed now, while the daemon runs: it does not look again by itself.
  fs::copy_file(late, fs::path(folder) / "imlovar.xml", fs::copy_options::overwrite_existing);
  const DaemonControl daemon = DaemonControl::for_session();
  EXPECT_EQ(daemon.knows_our_engines(), false);

  const auto platform = make_ibus_platform();
  int trust_changes = 0;
  platform->watch_trust([&] { ++trust_changes; });
  EXPECT_EQ(platform->permission_hint(), util::texts::INPUT_SERVICE_STALE_HINT);
  EXPECT_EQ(platform->setup_step_label(), util::texts::RESTART_INPUT_SERVICE);
  EXPECT_FALSE(platform->queries().accessibility_trusted());
  const auto before = connect_to_daemon();
  ASSERT_TRUE(before);
  EXPECT_TRUE(same_daemon(before.get())) << "offering the step restarts nothing";

  EXPECT_TRUE(platform->run_setup_step());
  ASSERT_TRUE(pump_until([&] { return daemon.knows_our_engines() == true; }))
      << "the restarted daemon does not list our engines";
  EXPECT_FALSE(same_daemon(before.get())) << "the daemon did not restart";
  // The watcher tells live mode to look again once the daemon knows the engines.
  EXPECT_TRUE(pump_until([&] { return trust_changes > 0; }));
  EXPECT_EQ(platform->permission_hint(), PERMISSION_HINT);
  EXPECT_EQ(platform->setup_step_label(), "");
}

}  // namespace
}  // namespace imlovar::platform::ibus
