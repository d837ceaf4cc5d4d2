// Runs under tests/support/with-x.sh: a private X server, keys sent through xdotool (XTEST).
// GoogleTest and our headers before the X headers, whose macros (None, Bool, Status) clash with
// their names.
#include <gtest/gtest.h>

#include "shell/gtk/hotkey/x11_global_shortcuts.hpp"
// clang-format off
#include <X11/XKBlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
// clang-format on

#include <chrono>
#include <cstdlib>
#include <thread>

namespace imlovar::shell::gtk::hotkey {
namespace {

using namespace shell::hotkey;

void run(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

// Pumps the main loop until `done` holds; gives up after a generous time-out against hangs.
template <typename Done>
bool pump_until(Done done) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

Display* xdisplay() { return GDK_DISPLAY_XDISPLAY(gdk_display_get_default()); }

XkbStateRec keyboard_state() {
  XkbStateRec state{};
  XkbGetState(xdisplay(), XkbUseCoreKbd, &state);
  return state;
}

class GlobalShortcutsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    run("setxkbmap -layout us");
    auto made = make_x11_global_shortcuts([this](const Shortcut& shortcut, ShortcutState state) {
      EXPECT_EQ(shortcut, panel_shortcut());
      (state == ShortcutState::Pressed ? presses_ : releases_)++;
    });
    ASSERT_TRUE(made.ok()) << made.error();
    service_ = std::move(*made);
    ASSERT_TRUE(service_->register_shortcut(panel_shortcut()).ok());
  }
  void TearDown() override {
    service_.reset();
    // Leave no lock or group behind for the next test.
    XkbLockModifiers(xdisplay(), XkbUseCoreKbd, 0xff, 0);
    XkbLockGroup(xdisplay(), XkbUseCoreKbd, 0);
    XSync(xdisplay(), False);
  }

  // Sends keys and waits until the service has seen the expected number of presses and releases.
  void expect_toggles_after(const std::string& keys, int more) {
    int want_presses = presses_ + more;
    int want_releases = releases_ + more;
    run("xdotool " + keys);
    EXPECT_TRUE(pump_until([&] { return presses_ >= want_presses && releases_ >= want_releases; }))
        << keys;
    EXPECT_EQ(presses_, want_presses) << keys;
    EXPECT_EQ(releases_, want_releases) << keys;
  }

  std::unique_ptr<GlobalShortcuts> service_;
  int presses_ = 0;
  int releases_ = 0;
};

TEST_F(GlobalShortcutsTest, OnePressAndOneReleasePerStrokeWithTheUsLayout) {
  expect_toggles_after("key alt+shift+a", 1);
  expect_toggles_after("key alt+shift+a alt+shift+a", 2);
}

TEST_F(GlobalShortcutsTest, OtherCombinationsDoNotFire) {
  // Each is followed by the real shortcut, so the count shows whether anything else fired.
  for (const char* keys : {"key alt+a", "key shift+a", "key ctrl+alt+shift+a", "key alt+shift+b",
                           "key super+alt+shift+a"}) {
    int before = presses_;
    run(std::string("xdotool ") + keys);
    expect_toggles_after("key alt+shift+a", 1);
    EXPECT_EQ(presses_, before + 1) << keys;
  }
}

TEST_F(GlobalShortcutsTest, HeldKeyIsOnePressUntilReleased) {
  int before = presses_;
  run("xdotool keydown alt+shift+a");
  ASSERT_TRUE(pump_until([&] { return presses_ == before + 1; }));
  // Longer than the server's auto-repeat delay, so the held key repeats meanwhile.
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  run("xdotool keyup a keyup shift keyup alt");
  ASSERT_TRUE(pump_until([&] { return releases_ == 1; }));
  expect_toggles_after("key alt+shift+a", 1);
  EXPECT_EQ(presses_, before + 2);
}

TEST_F(GlobalShortcutsTest, FiresWithTheCyrillicGroupLocked) {
  run("setxkbmap -layout us,uz");
  XkbLockGroup(xdisplay(), XkbUseCoreKbd, 1);
  XSync(xdisplay(), False);
  ASSERT_EQ(keyboard_state().locked_group, 1);
  // Under the Uzbek Cyrillic group the key at A's place types «ф».
  expect_toggles_after("key alt+shift+Cyrillic_ef", 1);
  EXPECT_EQ(keyboard_state().locked_group, 1);
}

TEST_F(GlobalShortcutsTest, FiresWithCapsLockAndNumLockOn) {
  run("xdotool key Caps_Lock");
  ASSERT_TRUE(keyboard_state().locked_mods & LockMask);
  expect_toggles_after("key alt+shift+a", 1);
  run("xdotool key Num_Lock");
  ASSERT_TRUE(keyboard_state().locked_mods & Mod2Mask);
  expect_toggles_after("key alt+shift+a", 1);
  run("xdotool key Caps_Lock");
  ASSERT_FALSE(keyboard_state().locked_mods & LockMask);
  expect_toggles_after("key alt+shift+a", 1);
}

TEST_F(GlobalShortcutsTest, TheFocusedWindowDoesNotLoseTheFocusToTheShortcut) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  int focus_outs = 0;
  g_signal_connect(window, "focus-out-event",
                   G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer count) -> gboolean {
                     ++*static_cast<int*>(count);
                     return FALSE;
                   }),
                   &focus_outs);
  run("xdotool mousemove 1 1");
  gtk_widget_show(window);
  gtk_window_present(GTK_WINDOW(window));
  ASSERT_TRUE(pump_until([&] { return gtk_window_has_toplevel_focus(GTK_WINDOW(window)); }));
  // Whatever focus changes came with mapping the window are over once the server has answered.
  XSync(xdisplay(), False);
  pump_until([] { return true; });
  focus_outs = 0;
  expect_toggles_after("key alt+shift+a", 1);
  EXPECT_EQ(focus_outs, 0) << "the shortcut's grab must not look like a loss of focus";
  EXPECT_TRUE(gtk_window_has_toplevel_focus(GTK_WINDOW(window)));
  gtk_widget_destroy(window);
}

// Grabs Alt+Shift+A on a connection of its own, as another program would; false on BadAccess.
bool other_program_can_grab() {
  static bool refused;
  refused = false;
  Display* other = XOpenDisplay(nullptr);
  if (other == nullptr) return false;
  auto previous = XSetErrorHandler([](Display*, XErrorEvent* error) {
    if (error->error_code == BadAccess) refused = true;
    return 0;
  });
  XGrabKey(other, XKeysymToKeycode(other, XK_a), Mod1Mask | ShiftMask, DefaultRootWindow(other),
           False, GrabModeAsync, GrabModeAsync);
  XSync(other, False);
  XSetErrorHandler(previous);
  XCloseDisplay(other);
  return !refused;
}

TEST_F(GlobalShortcutsTest, ReleasingTheServiceFreesTheKeyForOthers) {
  EXPECT_FALSE(other_program_can_grab());
  service_.reset();
  XSync(xdisplay(), False);
  EXPECT_TRUE(other_program_can_grab());
}

// A second program that holds the key first makes registration fail.
TEST(GlobalShortcutsConflict, RegistrationFailsWhenAnotherProgramHoldsTheKey) {
  Display* other = XOpenDisplay(nullptr);
  ASSERT_NE(other, nullptr);
  XGrabKey(other, XKeysymToKeycode(other, XK_a), Mod1Mask | ShiftMask, DefaultRootWindow(other),
           False, GrabModeAsync, GrabModeAsync);
  XSync(other, False);

  auto made = make_x11_global_shortcuts([](const Shortcut&, ShortcutState) {});
  ASSERT_TRUE(made.ok());
  auto& service = *made;
  auto refused = service->register_shortcut(panel_shortcut());
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error().find("Alt+Shift+<AC01>"), std::string::npos) << refused.error();

  XCloseDisplay(other);  // the other program ends: now the key is free
  XSync(xdisplay(), False);
  EXPECT_TRUE(service->register_shortcut(panel_shortcut()).ok());
  EXPECT_FALSE(service->register_shortcut(panel_shortcut()).ok()) << "registered twice";
}

TEST(GlobalShortcutsPosition, UnknownKeyPositionIsAnError) {
  auto made = make_x11_global_shortcuts([](const Shortcut&, ShortcutState) {});
  ASSERT_TRUE(made.ok());
  auto& service = *made;
  EXPECT_FALSE(service->register_shortcut({modifier::ALT, "ZZZZ"}).ok());
  EXPECT_EQ(describe(panel_shortcut()), "Alt+Shift+<AC01>");
}

}  // namespace
}  // namespace imlovar::shell::gtk::hotkey

int main(int argc, char** argv) {
  gdk_set_allowed_backends("x11");
  gtk_init(&argc, &argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
