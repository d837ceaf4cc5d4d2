// The whole program (its test build, with a fake permission) under tests/support/with-x.sh: a
// test StatusNotifierWatcher and host on the private session bus, keys through xdotool, the panel
// seen through the X server.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/XKBlib.h>
#include <glib.h>
#include <stdlib.h>
#include <sys/wait.h>
// clang-format on

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../../shell/gtk/tray/bus_helpers.hpp"

namespace imlovar::app {
namespace {

namespace fs = std::filesystem;
using shell::gtk::tray::testing::call;
using shell::gtk::tray::testing::get_layout;
using shell::gtk::tray::testing::LayoutItem;
using shell::gtk::tray::testing::pump_until;
using shell::gtk::tray::testing::TestWatcher;

constexpr const char* ON_TEXT = "{\"enabled\":true}";
constexpr const char* OFF_TEXT = "{\"enabled\":false}";

std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void run(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

// The panel: the program's 420 × 200 top-level window, visible when mapped (no window manager).
bool panel_visible(Display* display) {
  Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
  unsigned count = 0;
  bool visible = false;
  if (!XQueryTree(display, root, &root, &parent, &children, &count)) return false;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    char* name = nullptr;
    if (!XGetWindowAttributes(display, children[i], &attributes)) continue;
    if (XFetchName(display, children[i], &name) && name != nullptr) {
      if (std::string_view(name) == "Imlovar" && attributes.width == 420 &&
          attributes.map_state == IsViewable) {
        visible = true;
      }
      XFree(name);
    }
  }
  if (children != nullptr) XFree(children);
  return visible;
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr);
    run("setxkbmap -layout us");
    // Without a window manager the keyboard focus follows the pointer; keep it off the panel.
    run("xdotool mousemove 1 1");
    std::string pattern = (fs::temp_directory_path() / "imlovar-setup-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    config_ = dir_ / "config";
    fs::create_directories(config_);
    watcher_ = std::make_unique<TestWatcher>();
    host_ = shell::gtk::tray::testing::new_session_connection();
  }

  void TearDown() override {
    if (pid_ != 0 && !exited_) {
      kill(pid_, SIGKILL);
      pump_until([&] { return exited_; });
    }
    watcher_.reset();
    g_dbus_connection_close_sync(host_, nullptr, nullptr);
    g_object_unref(host_);
    XkbLockModifiers(display_, XkbUseCoreKbd, 0xff, 0);
    XkbLockGroup(display_, XkbUseCoreKbd, 0);
    XCloseDisplay(display_);
    fs::remove_all(dir_);
  }

  fs::path settings_file() const { return config_ / "uz.imlovar.desktop" / "live-transform.json"; }
  fs::path autostart_file() const { return config_ / "autostart" / "Imlovar.desktop"; }
  fs::path opened_log() const { return dir_ / "opened.log"; }

  void write_settings(const std::string& text) {
    fs::create_directories(settings_file().parent_path());
    std::ofstream(settings_file(), std::ios::binary) << text;
  }

  // Starts the program and waits until its tray item has registered with the watcher.
  void launch(bool permission) { launch(std::string(permission ? "granted" : "missing")); }
  // `permission` as the fake platform reads it (see fake_platform.cpp).
  void launch(const std::string& permission) {
    gchar** env = g_get_environ();
    env = g_environ_setenv(env, "XDG_CONFIG_HOME", config_.c_str(), TRUE);
    env = g_environ_setenv(env, "IMLOVAR_FAKE_PERMISSION", permission.c_str(), TRUE);
    env = g_environ_setenv(env, "IMLOVAR_FAKE_OPENED_LOG", opened_log().c_str(), TRUE);
    gchar* argv[] = {const_cast<gchar*>(IMLOVAR_TEST_PROGRAM), nullptr};
    GError* error = nullptr;
    ASSERT_TRUE(g_spawn_async(nullptr, argv, env, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr,
                              &pid_, &error))
        << error->message;
    g_strfreev(env);
    g_child_watch_add(
        pid_,
        [](GPid, gint status, gpointer self) {
          auto* test = static_cast<ProgramTest*>(self);
          test->exited_ = true;
          test->status_ = status;
        },
        this);
    ASSERT_TRUE(pump_until([&] { return !watcher_->registered.empty() || exited_; }));
    ASSERT_FALSE(exited_) << "the program ended at start-up";
    item_ = watcher_->registered.front();
  }

  // A call that the program answers from its main loop: once it returns, the program has handled
  // whatever reached it before (X events included, as GDK reads them all before dispatching).
  void sync_program() {
    GVariant* reply =
        call(host_, item_.c_str(), "/StatusNotifierItem", "org.freedesktop.DBus.Properties", "Get",
             g_variant_new("(ss)", "org.kde.StatusNotifierItem", "Status"));
    if (reply != nullptr) g_variant_unref(reply);
    XSync(display_, False);
  }

  void expect_panel(bool visible, const std::string& after) {
    sync_program();
    EXPECT_TRUE(pump_until([&] { return panel_visible(display_) == visible; }))
        << "panel should be " << (visible ? "visible" : "hidden") << " after " << after;
    sync_program();
    EXPECT_EQ(panel_visible(display_), visible) << "and stay so after " << after;
  }

  void activate() {
    GVariant* reply = call(host_, item_.c_str(), "/StatusNotifierItem",
                           "org.kde.StatusNotifierItem", "Activate", g_variant_new("(ii)", 0, 0));
    ASSERT_NE(reply, nullptr);
    g_variant_unref(reply);
  }

  // The layout as a host sees it when it opens the menu (it announces the opening first).
  std::vector<LayoutItem> layout(bool announce = true) {
    if (announce) {
      std::string error;
      GVariant* reply = call(host_, item_.c_str(), "/MenuBar", "com.canonical.dbusmenu",
                             "AboutToShow", g_variant_new("(i)", 0), &error);
      if (reply == nullptr) {
        ADD_FAILURE() << "AboutToShow failed: " << error;
        return {};
      }
      g_variant_unref(reply);
    }
    return get_layout(host_, item_);
  }

  int mark(const std::string& label, bool announce = true) {
    for (const auto& item : layout(announce)) {
      if (item.label == label) return item.toggle_state;
    }
    return -2;
  }

  void click(const std::string& label) {
    for (const auto& item : layout()) {
      if (item.label == label) {
        shell::gtk::tray::testing::click(host_, item_, item.id);
        sync_program();
        return;
      }
    }
    ADD_FAILURE() << "no menu item " << label;
  }

  Display* display_ = nullptr;
  fs::path dir_, config_;
  std::unique_ptr<TestWatcher> watcher_;
  GDBusConnection* host_ = nullptr;
  GPid pid_ = 0;
  bool exited_ = false;
  int status_ = -1;
  std::string item_;
};

TEST_F(ProgramTest, ActivateTogglesThePanelAndTheMenuShowsTheFourItems) {
  launch(true);
  expect_panel(false, "start");
  activate();
  expect_panel(true, "the first left click");
  activate();
  expect_panel(false, "the second left click");

  auto items = layout();
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].label, "Show");
  EXPECT_EQ(items[0].toggle_type, "");
  EXPECT_EQ(items[1].label, "Live transform");
  EXPECT_EQ(items[1].toggle_type, "checkmark");
  EXPECT_EQ(items[1].toggle_state, 0);
  EXPECT_EQ(items[2].label, "Launch at login");
  EXPECT_EQ(items[2].toggle_type, "checkmark");
  EXPECT_EQ(items[2].toggle_state, 0);
  EXPECT_EQ(items[3].label, "Quit");
  EXPECT_EQ(items[3].toggle_type, "");
}

TEST_F(ProgramTest, ShowOnlyShows) {
  launch(true);
  click("Show");
  expect_panel(true, "Show");
  click("Show");
  expect_panel(true, "Show on a visible panel");
}

TEST_F(ProgramTest, LiveTransformItemSwitchesAndTheFileAndMarkFollow) {
  launch(true);
  click("Live transform");
  EXPECT_EQ(read(settings_file()), ON_TEXT);
  EXPECT_EQ(mark("Live transform", false), 1);
  click("Live transform");
  EXPECT_EQ(read(settings_file()), OFF_TEXT);
  EXPECT_EQ(mark("Live transform", false), 0);
  EXPECT_FALSE(fs::exists(opened_log()));
}

TEST_F(ProgramTest, LiveTransformItemWithoutPermissionOpensTheSettingsAndStaysUnmarked) {
  launch(false);
  click("Live transform");
  EXPECT_EQ(read(settings_file()), OFF_TEXT);
  // The toolkit flips the mark on the click; the handler puts it back to the truth.
  EXPECT_EQ(mark("Live transform", false), 0);
  EXPECT_EQ(read(opened_log()), "opened\n");
  click("Live transform");
  EXPECT_EQ(read(opened_log()), "opened\nopened\n") << "every refused click opens it again";
}

TEST_F(ProgramTest, LaunchAtLoginWritesAndRemovesTheAutostartEntry) {
  launch(true);
  click("Launch at login");
  ASSERT_TRUE(fs::exists(autostart_file()));
  std::string entry = read(autostart_file());
  EXPECT_NE(entry.find("Name=Imlovar\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("Exec=" + fs::canonical(IMLOVAR_TEST_PROGRAM).string() + "\n"),
            std::string::npos)
      << entry;
  EXPECT_EQ(mark("Launch at login", false), 1);
  click("Launch at login");
  EXPECT_FALSE(fs::exists(autostart_file()));
  EXPECT_EQ(mark("Launch at login", false), 0);
}

TEST_F(ProgramTest, RememberedOnStartsLiveTransformWhenPermitted) {
  write_settings(ON_TEXT);
  launch(true);
  EXPECT_EQ(mark("Live transform"), 1);
  EXPECT_EQ(read(settings_file()), ON_TEXT);
}

TEST_F(ProgramTest, RememberedOnWithoutPermissionStaysOffOpensNothingAndKeepsTheFile) {
  write_settings(ON_TEXT);
  launch(false);
  EXPECT_EQ(mark("Live transform"), 0);
  EXPECT_EQ(read(settings_file()), ON_TEXT);
  EXPECT_FALSE(fs::exists(opened_log()));
  // After that refused start the item still tells the truth when clicked.
  click("Live transform");
  EXPECT_EQ(mark("Live transform", false), 0);
  EXPECT_EQ(read(settings_file()), OFF_TEXT);
}

// The input source chosen (or the input-method service back) after the start: a switch
// remembered as on takes effect without a click, and one remembered as off stays off.
TEST_F(ProgramTest, RememberedOnStartsOnceThePermissionComesWithoutAClick) {
  for (const bool remembered_on : {true, false}) {
    SCOPED_TRACE(remembered_on ? "remembered on" : "remembered off");
    const fs::path granted = dir_ / "granted";
    fs::remove(granted);
    write_settings(remembered_on ? ON_TEXT : OFF_TEXT);
    launch("file:" + granted.string());
    EXPECT_EQ(mark("Live transform"), 0);
    std::ofstream(granted) << "yes\n";
    if (remembered_on) {
      EXPECT_TRUE(pump_until([&] { return mark("Live transform", false) == 1; }));
    } else {
      // The fake looks every 50 ms; a few seconds leave it many looks to get this wrong.
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
      pump_until([&] { return std::chrono::steady_clock::now() > until; });
      EXPECT_EQ(mark("Live transform", false), 0);
    }
    EXPECT_EQ(read(settings_file()), remembered_on ? ON_TEXT : OFF_TEXT);
    EXPECT_FALSE(fs::exists(opened_log()));
    kill(pid_, SIGTERM);
    ASSERT_TRUE(pump_until([&] { return exited_; }));
    exited_ = false;
    pid_ = 0;
    watcher_->registered.clear();
  }
}

TEST_F(ProgramTest, MarkFollowsThePanelsSwitch) {
  launch(true);
  click("Show");
  expect_panel(true, "Show");
  // The page takes a moment to load; each attempt moves the keyboard focus to the switch and
  // presses it, until the page has switched live transform on.
  // The file is written in place: it can be seen, still empty, a moment before its text.
  for (int attempt = 0; attempt < 5 && !fs::exists(settings_file()); ++attempt) {
    run("xdotool key Tab space");
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    pump_until(
        [&] { return fs::exists(settings_file()) || std::chrono::steady_clock::now() > deadline; });
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  pump_until([&] {
    return read(settings_file()) == ON_TEXT || std::chrono::steady_clock::now() > deadline;
  });
  ASSERT_EQ(read(settings_file()), ON_TEXT);
  EXPECT_EQ(mark("Live transform", false), 1) << "the layout shows the page's change unasked";
  EXPECT_EQ(mark("Live transform"), 1) << "the menu opens showing the page's change";
  click("Live transform");
  EXPECT_EQ(read(settings_file()), OFF_TEXT) << "the click turns off what the page turned on";
  EXPECT_EQ(mark("Live transform", false), 0);
}

TEST_F(ProgramTest, QuitExitsWithZeroWhileLiveTransformIsOn) {
  write_settings(ON_TEXT);
  launch(true);
  ASSERT_EQ(mark("Live transform"), 1);
  click("Quit");
  ASSERT_TRUE(pump_until([&] { return exited_; }));
  EXPECT_TRUE(WIFEXITED(status_));
  EXPECT_EQ(WEXITSTATUS(status_), 0);
}

TEST_F(ProgramTest, ShortcutTogglesOncePerPressUnderEveryLayoutAndLock) {
  launch(true);
  run("xdotool key alt+shift+a");
  expect_panel(true, "the shortcut");
  run("xdotool key alt+shift+a");
  expect_panel(false, "the shortcut again");

  run("setxkbmap -layout us,uz");
  XkbLockGroup(display_, XkbUseCoreKbd, 1);
  XSync(display_, False);
  run("xdotool key alt+shift+Cyrillic_ef");
  expect_panel(true, "the shortcut in the Cyrillic group");
  run("xdotool key alt+shift+Cyrillic_ef");
  expect_panel(false, "the shortcut again in the Cyrillic group");
  XkbLockGroup(display_, XkbUseCoreKbd, 0);

  run("xdotool key Caps_Lock");
  run("xdotool key alt+shift+a");
  expect_panel(true, "the shortcut with Caps Lock on");
  run("xdotool key alt+shift+a");
  expect_panel(false, "the shortcut again with Caps Lock on");
}

TEST_F(ProgramTest, ATakenShortcutStopsTheProgramAtStartUp) {
  // Another program holds Alt+Shift at A's place.
  Display* other = XOpenDisplay(nullptr);
  ASSERT_NE(other, nullptr);
  XGrabKey(other, XKeysymToKeycode(other, XK_a), Mod1Mask | ShiftMask, DefaultRootWindow(other),
           False, GrabModeAsync, GrabModeAsync);
  XSync(other, False);
  gchar** env = g_get_environ();
  env = g_environ_setenv(env, "XDG_CONFIG_HOME", config_.c_str(), TRUE);
  gchar* argv[] = {const_cast<gchar*>(IMLOVAR_TEST_PROGRAM), nullptr};
  gchar* err = nullptr;
  gint status = 0;
  ASSERT_TRUE(g_spawn_sync(nullptr, argv, env, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, &err,
                           &status, nullptr));
  g_strfreev(env);
  std::string text = err;
  g_free(err);
  XCloseDisplay(other);
  EXPECT_NE(text.find("Failed to setup app: "), std::string::npos) << text;
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace imlovar::app
