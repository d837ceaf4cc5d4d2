// Runs under tests/support/with-sway.sh: a Wayland session, where no XEmbed tray exists. Without a
// StatusNotifierItem host (stock GNOME has none) the tray can be shown nowhere, and says so.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <memory>

#include "bus_helpers.hpp"
#include "shell/gtk/tray/tray.hpp"

namespace imlovar::shell::gtk::tray {
namespace {

using testing::pump_until;
using testing::TestWatcher;

TEST(TrayOnWayland, WithoutAHostItSaysSoAndWithOneItShows) {
  auto menu = Menu::create({{"show", "Show"}}, nullptr);
  ASSERT_TRUE(menu.ok());
  int said = 0;
  auto tray = Tray::create(Icon{1, 1, {0, 0, 0, 255}}, std::move(*menu), {}, nullptr,
                           [&] { ++said; });
  ASSERT_TRUE(tray.ok()) << tray.error();
  ASSERT_TRUE(pump_until([&] { return said == 1; }));
  EXPECT_EQ((*tray)->shown(), Tray::Shown::Nowhere);

  auto watcher = std::make_unique<TestWatcher>();  // the AppIndicator extension turned on
  ASSERT_TRUE(pump_until([&] { return (*tray)->shown() == Tray::Shown::StatusNotifierItem; }));
  EXPECT_EQ(said, 1);
  watcher.reset();  // and off again
  ASSERT_TRUE(pump_until([&] { return said == 2; }));
  EXPECT_EQ((*tray)->shown(), Tray::Shown::Nowhere);
}

}  // namespace
}  // namespace imlovar::shell::gtk::tray

int main(int argc, char** argv) {
  gdk_set_allowed_backends("wayland");
  gtk_init(&argc, &argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
