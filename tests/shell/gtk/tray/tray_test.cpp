// Runs under tests/support/with-x.sh: a private X server and a private session bus. A test
// StatusNotifierWatcher and a test host talk to the tray over the bus, as a desktop panel would.
#include "shell/gtk/tray/tray.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "bus_helpers.hpp"
#include "shell/gtk/tray/status_notifier_item.hpp"
#include "xembed_tray.hpp"

namespace imlovar::shell::gtk::tray {
namespace {

using testing::call;
using testing::get_layout;
using testing::pump_until;
using testing::TestWatcher;

void run(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

Icon test_icon() {
  Icon icon{32, 32, std::vector<std::uint8_t>(32 * 32 * 4)};
  for (std::size_t i = 0; i < icon.rgba.size(); i += 4) {
    icon.rgba[i] = 0x11;      // R
    icon.rgba[i + 1] = 0x22;  // G
    icon.rgba[i + 2] = 0x33;  // B
    icon.rgba[i + 3] = 0xff;  // A
  }
  icon.rgba[0] = 0x44;  // the first pixel differs, so a flipped or shifted image shows
  return icon;
}

// Sends GetLayout without waiting: the call is judged by what the callee has exported when the
// message reaches it. `answer` becomes the error text, empty on success.
void send_get_layout(GDBusConnection* host, const std::string& name,
                     std::optional<std::string>* answer) {
  const char* no_properties[] = {nullptr};
  g_dbus_connection_call(
      host, name.c_str(), MENU_PATH, "com.canonical.dbusmenu", "GetLayout",
      g_variant_new("(ii^as)", 0, -1, no_properties), nullptr, G_DBUS_CALL_FLAGS_NONE, 15000,
      nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
        auto* out = static_cast<std::optional<std::string>*>(data);
        *out = error != nullptr ? std::string(error->message) : std::string();
        if (error != nullptr) g_error_free(error);
        if (reply != nullptr) g_variant_unref(reply);
      },
      answer);
}

// Occupies the threads of GLib's task pool until released, so asynchronous work that runs there
// (the menu library's bus look-up among it) waits, as it may on a loaded machine.
class TaskPoolHold {
 public:
  explicit TaskPoolHold(int threads) {
    for (int i = 0; i < threads; ++i) {
      GTask* task = g_task_new(nullptr, nullptr, nullptr, nullptr);
      g_task_set_task_data(task, new std::shared_ptr<Gate>(gate_),
                           [](gpointer data) { delete static_cast<std::shared_ptr<Gate>*>(data); });
      g_task_run_in_thread(task, [](GTask*, gpointer, gpointer data, GCancellable*) {
        Gate& gate = **static_cast<std::shared_ptr<Gate>*>(data);
        std::unique_lock lock(gate.mutex);
        gate.opened.wait(lock, [&] { return gate.open; });
      });
      g_object_unref(task);
    }
  }
  ~TaskPoolHold() {
    {
      std::lock_guard lock(gate_->mutex);
      gate_->open = true;
    }
    gate_->opened.notify_all();
  }

 private:
  struct Gate {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
  };
  std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
};

class TrayTest : public ::testing::Test {
 protected:
  void make_tray() {
    auto menu = Menu::create({{"show", "Show"},
                              {"live_transform", "Live transform", true, false},
                              {"launch_at_login", "Launch at login", true, true},
                              {"quit", "Quit"}},
                             [this](const std::string& id) {
                               clicks_.push_back(id);
                               live_mark_in_handler_ = menu_->checked("live_transform");
                             });
    ASSERT_TRUE(menu.ok());
    menu_ = std::move(*menu);
    auto tray = Tray::create(test_icon(), menu_, [this] { ++activations_; });
    ASSERT_TRUE(tray.ok()) << tray.error();
    tray_ = std::move(*tray);
  }

  // Starts a watcher and waits until the tray is registered with it; answers the item's name.
  std::string register_with_watcher() {
    watcher_ = std::make_unique<TestWatcher>();
    EXPECT_TRUE(pump_until([&] { return tray_->shown() == Tray::Shown::StatusNotifierItem; }));
    EXPECT_EQ(watcher_->registered.size(), 1u);
    return watcher_->registered.empty() ? "" : watcher_->registered.front();
  }

  void SetUp() override { host_ = testing::new_session_connection(); }
  void TearDown() override {
    tray_.reset();
    menu_.reset();
    watcher_.reset();
    g_dbus_connection_close_sync(host_, nullptr, nullptr);
    g_object_unref(host_);
  }

  GDBusConnection* host_ = nullptr;
  std::unique_ptr<TestWatcher> watcher_;
  std::shared_ptr<Menu> menu_;
  std::unique_ptr<Tray> tray_;
  std::vector<std::string> clicks_;
  std::optional<bool> live_mark_in_handler_;
  int activations_ = 0;
};

TEST_F(TrayTest, WithoutAWatcherTheStatusIconStandsInUntilOneAppears) {
  make_tray();
  ASSERT_TRUE(pump_until([&] { return tray_->shown() != Tray::Shown::Nowhere; }));
  EXPECT_EQ(tray_->shown(), Tray::Shown::StatusIcon);

  register_with_watcher();
  watcher_.reset();  // the panel goes away
  EXPECT_TRUE(pump_until([&] { return tray_->shown() == Tray::Shown::StatusIcon; }));
  register_with_watcher();  // and comes back
}

TEST_F(TrayTest, AHostReadingTheMenuTheMomentTheItemRegistersFindsIt) {
  watcher_ = std::make_unique<TestWatcher>();
  std::optional<std::string> answer;
  watcher_->on_register = [&](const std::string& name) { send_get_layout(host_, name, &answer); };
  {
    // A slow bus look-up for the menu: the item's own traffic (its name, finding the watcher)
    // is long done when the hold ends.
    TaskPoolHold hold(10);
    make_tray();
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    pump_until([&] { return answer.has_value() || std::chrono::steady_clock::now() > end; });
  }
  ASSERT_TRUE(pump_until([&] { return answer.has_value(); }));
  EXPECT_EQ(*answer, "") << "the item was announced before its menu was on the bus";
}

// GNOME's AppIndicator extension watches a well-known service name it is given; when the name
// "appears" after the extension has read the item, it drops the Id and Menu it read and fails
// on the item. A unique name has one owner, itself, from before the announcement to the end.
TEST_F(TrayTest, TheItemIsAnnouncedUnderANameThatNeverChangesOwner) {
  watcher_ = std::make_unique<TestWatcher>();
  std::optional<std::string> owner;
  std::optional<std::string> answer;
  GVariant* properties = nullptr;
  watcher_->on_register = [&](const std::string& service) {
    // Answered by the bus itself, so waiting here cannot hold up the item.
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        host_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "GetNameOwner", g_variant_new("(s)", service.c_str()), G_VARIANT_TYPE("(s)"),
        G_DBUS_CALL_FLAGS_NONE, 15000, nullptr, &error);
    if (reply != nullptr) {
      const char* unique = nullptr;
      g_variant_get(reply, "(&s)", &unique);
      owner = unique;
      g_variant_unref(reply);
    } else {
      owner = std::string("no owner: ") + error->message;
      g_error_free(error);
    }
    // What a host reads the moment it hears of the item.
    g_dbus_connection_call(
        host_, service.c_str(), ITEM_PATH, "org.freedesktop.DBus.Properties", "GetAll",
        g_variant_new("(s)", "org.kde.StatusNotifierItem"), nullptr, G_DBUS_CALL_FLAGS_NONE, 15000,
        nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
          auto* out = static_cast<std::pair<GVariant**, std::optional<std::string>*>*>(data);
          GError* failure = nullptr;
          *out->first = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &failure);
          *out->second = failure != nullptr ? std::string(failure->message) : std::string();
          if (failure != nullptr) g_error_free(failure);
          delete out;
        },
        new std::pair<GVariant**, std::optional<std::string>*>(&properties, &answer));
  };
  make_tray();
  ASSERT_TRUE(pump_until([&] { return answer.has_value(); }));
  ASSERT_EQ(watcher_->registered.size(), 1u);
  EXPECT_EQ(owner, watcher_->registered.front())
      << "announced as " << watcher_->registered.front();
  ASSERT_EQ(*answer, "");
  ASSERT_NE(properties, nullptr);
  GVariant* all = g_variant_get_child_value(properties, 0);
  GVariantDict dict;
  g_variant_dict_init(&dict, all);
  const char* text = nullptr;
  EXPECT_TRUE(g_variant_dict_lookup(&dict, "Id", "&s", &text) && std::string(text) != "");
  EXPECT_TRUE(g_variant_dict_lookup(&dict, "Menu", "&o", &text) && std::string(text) == MENU_PATH);
  g_variant_dict_clear(&dict);
  g_variant_unref(all);
  g_variant_unref(properties);
}

TEST_F(TrayTest, TheItemKnowsWhenItsMenuIsOnTheBus) {
  auto menu = Menu::create({{"show", "Show"}}, nullptr);
  ASSERT_TRUE(menu.ok());
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  ASSERT_NE(bus, nullptr);
  auto made = StatusNotifierItem::create(bus, test_icon(), **menu, {});
  ASSERT_TRUE(made.ok());
  auto& item = *made;

  bool exported = false;
  std::optional<std::string> answer;
  item->when_menu_exported([&] {
    exported = true;
    send_get_layout(host_, g_dbus_connection_get_unique_name(bus), &answer);
  });
  EXPECT_FALSE(exported) << "the menu library finds the bus only from the main loop";
  ASSERT_TRUE(pump_until([&] { return answer.has_value(); }));
  EXPECT_EQ(*answer, "");

  bool again = false;
  item->when_menu_exported([&] { again = true; });
  EXPECT_TRUE(again) << "once exported, a later caller runs at once";
  item.reset();
  g_object_unref(bus);
}

TEST_F(TrayTest, ActivateIsALeftClick) {
  make_tray();
  std::string name = register_with_watcher();
  GVariant* reply = call(host_, name.c_str(), "/StatusNotifierItem", "org.kde.StatusNotifierItem",
                         "Activate", g_variant_new("(ii)", 10, 10));
  ASSERT_NE(reply, nullptr);
  g_variant_unref(reply);
  EXPECT_EQ(activations_, 1);
  reply = call(host_, name.c_str(), "/StatusNotifierItem", "org.kde.StatusNotifierItem",
               "SecondaryActivate", g_variant_new("(ii)", 10, 10));
  g_variant_unref(reply);
  EXPECT_EQ(activations_, 1) << "a middle click does nothing";
  EXPECT_TRUE(clicks_.empty());
}

TEST_F(TrayTest, ContextMenuOpensTheMenuWithFreshMarks) {
  make_tray();
  std::string name = register_with_watcher();
  int refreshed = 0;
  menu_->set_before_show([&] { ++refreshed; });
  GVariant* reply = call(host_, name.c_str(), "/StatusNotifierItem", "org.kde.StatusNotifierItem",
                         "ContextMenu", g_variant_new("(ii)", 10, 10));
  ASSERT_NE(reply, nullptr);
  g_variant_unref(reply);
  EXPECT_EQ(refreshed, 1);
  EXPECT_TRUE(pump_until([&] { return gtk_widget_get_mapped(menu_->widget()); }));
  EXPECT_EQ(activations_, 0) << "a right click leaves the panel alone";
  gtk_menu_popdown(GTK_MENU(menu_->widget()));
}

TEST_F(TrayTest, PropertiesShowTheIconInItsOwnColoursAndNoText) {
  make_tray();
  std::string name = register_with_watcher();
  GVariant* reply =
      call(host_, name.c_str(), "/StatusNotifierItem", "org.freedesktop.DBus.Properties", "GetAll",
           g_variant_new("(s)", "org.kde.StatusNotifierItem"));
  ASSERT_NE(reply, nullptr);
  GVariant* all = g_variant_get_child_value(reply, 0);
  GVariantDict dict;
  g_variant_dict_init(&dict, all);

  GVariant* pixmaps = g_variant_dict_lookup_value(&dict, "IconPixmap", G_VARIANT_TYPE("a(iiay)"));
  ASSERT_NE(pixmaps, nullptr);
  ASSERT_EQ(g_variant_n_children(pixmaps), 1u);
  int width = 0, height = 0;
  GVariant* bytes = nullptr;
  g_variant_get_child(pixmaps, 0, "(ii@ay)", &width, &height, &bytes);
  EXPECT_EQ(width, 32);
  EXPECT_EQ(height, 32);
  gsize size = 0;
  auto* data = static_cast<const std::uint8_t*>(g_variant_get_fixed_array(bytes, &size, 1));
  ASSERT_EQ(size, 4096u);
  EXPECT_EQ(std::vector<std::uint8_t>(data, data + 8),
            (std::vector<std::uint8_t>{0xff, 0x44, 0x22, 0x33, 0xff, 0x11, 0x22, 0x33}));
  g_variant_unref(bytes);
  g_variant_unref(pixmaps);

  const char* text = nullptr;
  ASSERT_TRUE(g_variant_dict_lookup(&dict, "Title", "&s", &text));
  EXPECT_STREQ(text, "");
  ASSERT_TRUE(g_variant_dict_lookup(&dict, "IconName", "&s", &text));
  EXPECT_STREQ(text, "") << "a named theme icon would replace the pixels";
  ASSERT_TRUE(g_variant_dict_lookup(&dict, "Menu", "&o", &text));
  EXPECT_STREQ(text, "/MenuBar");
  gboolean is_menu = TRUE;
  ASSERT_TRUE(g_variant_dict_lookup(&dict, "ItemIsMenu", "b", &is_menu));
  EXPECT_FALSE(is_menu) << "a left click must not open the menu";
  const char* tip_icon = nullptr;
  const char* tip_title = nullptr;
  const char* tip_text = nullptr;
  ASSERT_TRUE(g_variant_dict_lookup(&dict, "ToolTip", "(&sa(iiay)&s&s)", &tip_icon, nullptr,
                                    &tip_title, &tip_text));
  EXPECT_STREQ(tip_title, "");
  EXPECT_STREQ(tip_text, "");
  g_variant_dict_clear(&dict);
  g_variant_unref(all);
  g_variant_unref(reply);
}

TEST_F(TrayTest, ExportedMenuHasTheFourItemsInOrderWithTheirMarks) {
  make_tray();
  std::string name = register_with_watcher();
  auto items = get_layout(host_, name);
  ASSERT_EQ(items.size(), 4u);
  const char* labels[] = {"Show", "Live transform", "Launch at login", "Quit"};
  const char* toggle_types[] = {"", "checkmark", "checkmark", ""};
  const int states[] = {-1, 0, 1, -1};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(items[i].label, labels[i]);
    EXPECT_EQ(items[i].toggle_type, toggle_types[i]) << labels[i];
    if (states[i] >= 0) {
      EXPECT_EQ(items[i].toggle_state, states[i]) << labels[i];
    }
    EXPECT_TRUE(items[i].visible && items[i].enabled) << labels[i];
  }
}

TEST_F(TrayTest, ClickingThroughTheBusRunsTheHandlerWithTheItemsId) {
  make_tray();
  std::string name = register_with_watcher();
  auto items = get_layout(host_, name);
  ASSERT_EQ(items.size(), 4u);
  const std::vector<std::string> ids = {"show", "live_transform", "launch_at_login", "quit"};
  for (std::size_t i = 0; i < 4; ++i) {
    testing::click(host_, name, items[i].id);
    EXPECT_TRUE(pump_until([&] { return clicks_.size() == i + 1; }));
  }
  EXPECT_EQ(clicks_, ids);
  EXPECT_EQ(activations_, 0);
}

TEST_F(TrayTest, MarksSetByTheProgramReachTheHostWithoutRunningTheHandler) {
  make_tray();
  std::string name = register_with_watcher();
  // A handler that puts the mark back, as the application does when the state did not change.
  menu_->set_before_show([&] { menu_->set_checked("live_transform", true); });
  GVariant* reply = call(host_, name.c_str(), "/MenuBar", "com.canonical.dbusmenu", "AboutToShow",
                         g_variant_new("(i)", 0));
  ASSERT_NE(reply, nullptr);
  g_variant_unref(reply);
  auto items = get_layout(host_, name);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[1].toggle_state, 1);
  EXPECT_EQ(menu_->checked("live_transform"), true);

  menu_->set_checked("launch_at_login", false);
  pump_until([] { return true; });
  items = get_layout(host_, name);
  EXPECT_EQ(items[2].toggle_state, 0);
  EXPECT_TRUE(clicks_.empty()) << "setting a mark is not a click";
}

TEST_F(TrayTest, AClickFlipsACheckMarkBeforeTheHandlerRuns) {
  make_tray();
  std::string name = register_with_watcher();
  auto items = get_layout(host_, name);
  ASSERT_EQ(items.size(), 4u);
  testing::click(host_, name, items[1].id);
  ASSERT_TRUE(pump_until([&] { return clicks_.size() == 1; }));
  EXPECT_EQ(live_mark_in_handler_, true);
  pump_until([] { return true; });
  EXPECT_EQ(get_layout(host_, name)[1].toggle_state, 1);
}

TEST_F(TrayTest, WithOnlyAnXEmbedTrayTheIconDocksAndTakesClicks) {
  testing::XEmbedTray xembed;
  make_tray();
  int refreshed = 0;
  menu_->set_before_show([&] { ++refreshed; });
  ASSERT_TRUE(pump_until([&] {
    xembed.process();
    return tray_->shown() == Tray::Shown::StatusIcon && xembed.any_icon_viewable();
  }));

  run("xdotool mousemove " + std::to_string(xembed.slot_x()) + " " +
      std::to_string(xembed.slot_y()) + " click 1");
  EXPECT_TRUE(pump_until([&] { return activations_ == 1; })) << "a left click activates";
  EXPECT_FALSE(gtk_widget_get_mapped(menu_->widget())) << "and opens no menu";

  run("xdotool click 3");
  EXPECT_TRUE(pump_until([&] { return gtk_widget_get_mapped(menu_->widget()); }))
      << "a right click opens the menu";
  EXPECT_EQ(refreshed, 1);
  EXPECT_EQ(activations_, 1) << "and leaves the panel alone";
  gtk_menu_popdown(GTK_MENU(menu_->widget()));
}

TEST(MenuTest, RepeatedOrEmptyIdsAreRefused) {
  auto repeated = Menu::create({{"show", "Show"}, {"show", "Again"}}, nullptr);
  ASSERT_FALSE(repeated.ok());
  EXPECT_EQ(repeated.error(), "the menu item id \"show\" is repeated");
  auto nameless = Menu::create({{"", "Nameless"}}, nullptr);
  ASSERT_FALSE(nameless.ok());
  EXPECT_EQ(nameless.error(), "a menu item has an empty id");
  auto menu = Menu::create({{"show", "Show"}, {"check", "Check", true, true}}, nullptr);
  ASSERT_TRUE(menu.ok());
  auto& made = *menu;
  EXPECT_EQ(made->checked("show"), std::nullopt);
  EXPECT_EQ(made->checked("check"), true);
  EXPECT_FALSE(made->set_checked("show", true));
  EXPECT_FALSE(made->set_checked("nothing", true));
}

TEST(IconTest, RgbaBecomesArgbInNetworkOrder) {
  Icon icon{1, 2, {1, 2, 3, 4, 5, 6, 7, 8}};
  EXPECT_EQ(to_argb_network_order(icon), (std::vector<std::uint8_t>{4, 1, 2, 3, 8, 5, 6, 7}));
  EXPECT_FALSE((Icon{32, 32, std::vector<std::uint8_t>(100)}).valid());
}

}  // namespace
}  // namespace imlovar::shell::gtk::tray

int main(int argc, char** argv) {
  gdk_set_allowed_backends("x11");
  gtk_init(&argc, &argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
