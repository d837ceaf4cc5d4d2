// Frontmost application, permission and password focus against a real X server (and, for the
// AtSpi cases, the accessibility bus).
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "platform/x11/system_queries.hpp"
#include "support/editor.hpp"
#include "support/process.hpp"

namespace imlovar::platform::x11 {
namespace {

// The queries start before the windows exist: they learn of new top levels as they come.
TEST(FrontmostApp, IsTheClassOfTheFocusedTopLevelWindow) {
  X11Queries queries;
  EXPECT_EQ(queries.frontmost_app_id(), std::nullopt);
  e2e::Editor editor("ImlovarEditor");
  e2e::Editor terminal("XTerm");
  ASSERT_TRUE(editor.ready() && terminal.ready());
  ASSERT_TRUE(editor.activate());
  EXPECT_EQ(queries.frontmost_app_id(), "ImlovarEditor");
  ASSERT_TRUE(terminal.activate());
  EXPECT_EQ(queries.frontmost_app_id(), "XTerm");
  ASSERT_TRUE(editor.activate());
  EXPECT_EQ(queries.frontmost_app_id(), "ImlovarEditor");
  ASSERT_EQ(e2e::run({"xdotool", "windowunmap", "--sync", editor.window_id()}), 0);
  EXPECT_NE(queries.frontmost_app_id(), "ImlovarEditor");  // the focus went back to the root
}

TEST(FrontmostApp, IsTheClassOfARealXterm) {
  e2e::Child xterm({"xterm"});
  X11Queries queries;
  std::string id = e2e::output_of({"xdotool", "search", "--sync", "--onlyvisible", "--class", "XTerm"});
  ASSERT_FALSE(id.empty());
  id = id.substr(0, id.find('\n'));
  ASSERT_EQ(e2e::run({"xdotool", "windowfocus", "--sync", id}), 0);
  EXPECT_EQ(queries.frontmost_app_id(), "XTerm");
}

TEST(AccessibilityTrusted, IsTrueWithRecordAndXtestAndFalseWithoutADisplay) {
  X11Queries queries;
  EXPECT_TRUE(queries.accessibility_trusted());
  const std::string display = std::getenv("DISPLAY");
  setenv("DISPLAY", ":4711", 1);
  EXPECT_FALSE(queries.accessibility_trusted());
  setenv("DISPLAY", display.c_str(), 1);
}

bool becomes(const linux::FocusTracker& tracker, bool expected) {
  for (int i = 0; i < 250; ++i) {
    if (tracker.password_focused() == expected) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

TEST(AtSpiPasswordFocus, FollowsThePasswordEntryOfTheEditor) {
  if (std::getenv("NO_AT_BRIDGE")) GTEST_SKIP() << "needs the accessibility bus (--keep-at-bridge)";
  X11Queries queries;
  queries.follow_focus();
  for (int i = 0; i < 250 && !queries.focus_tracker().listening(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(queries.focus_tracker().listening());
  e2e::Editor editor;
  ASSERT_TRUE(editor.ready());
  ASSERT_TRUE(editor.activate());
  EXPECT_FALSE(queries.secure_input_enabled());
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(editor.focus_password());
    EXPECT_TRUE(becomes(queries.focus_tracker(), true)) << round;
    ASSERT_TRUE(editor.focus_text());
    EXPECT_TRUE(becomes(queries.focus_tracker(), false)) << round;
  }
}

}  // namespace
}  // namespace imlovar::platform::x11
