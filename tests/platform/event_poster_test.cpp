// The XTEST poster typing into the GTK test editor; the editor's contents are read back.
#include <thread>

#include <gtest/gtest.h>

#include <X11/XKBlib.h>

#include "platform/x11/event_poster.hpp"
#include "platform/x11/x11_handles.hpp"
#include "support/editor.hpp"
#include "support/process.hpp"

namespace imlovar::platform::x11 {
namespace {

using e2e::run;

void lock_group(Display* display, unsigned group) {
  XkbLockGroup(display, XkbUseCoreKbd, group);
  XSync(display, False);
}

class EventPosterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(run({"setxkbmap", "-layout", "us"}), 0);
    ASSERT_TRUE(display_);
    lock_group(display_.get(), 0);
    ASSERT_TRUE(editor_.ready());
    ASSERT_TRUE(editor_.activate());
    ASSERT_TRUE(editor_.focus_text());
  }

  void type(std::u16string_view text) {
    auto batch = poster_.open();
    ASSERT_TRUE(batch);
    EXPECT_TRUE(batch->text(text));
  }

  DisplayPtr display_ = open_display();
  e2e::Editor editor_;
  XtestPoster poster_;
};

TEST_F(EventPosterTest, TypesTextExactlyIncludingCharactersMissingFromTheKeymap) {
  struct Case {
    std::u16string text;
    std::string utf8;
  };
  const std::vector<Case> cases = {
      {u"şahar", "şahar"},       {u"özbek", "özbek"},   {u"Toşkent!", "Toşkent!"},
      {u"çoy. O'g'il", "çoy. O'g'il"}, {u"𝔘z 😀", "𝔘z 😀"}, {u"ÇŞÖĞ ğ", "ÇŞÖĞ ğ"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(editor_.clear());
    type(c.text);
    EXPECT_EQ(editor_.wait_for_text(c.utf8), c.utf8);
  }
}

TEST_F(EventPosterTest, BackspacesEraseWhatWasTyped) {
  type(u"abcş");
  ASSERT_EQ(editor_.wait_for_text("abcş"), "abcş");
  {
    auto batch = poster_.open();
    ASSERT_TRUE(batch);
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(batch->key(51, true));
      EXPECT_TRUE(batch->key(51, false));
    }
    EXPECT_TRUE(batch->text(u"x"));
  }
  EXPECT_EQ(editor_.wait_for_text("ax"), "ax");
}

TEST_F(EventPosterTest, TypesLatinTextWhileTheCyrillicGroupIsActiveAndRestoresIt) {
  ASSERT_EQ(run({"setxkbmap", "-layout", "us,uz"}), 0);
  lock_group(display_.get(), 1);
  type(u"Toşkent! шаҳар");
  EXPECT_EQ(editor_.wait_for_text("Toşkent! шаҳар"), "Toşkent! шаҳар");
  XkbStateRec state{};
  ASSERT_EQ(XkbGetState(display_.get(), XkbUseCoreKbd, &state), Success);
  EXPECT_EQ(state.locked_group, 1);
}

TEST_F(EventPosterTest, AShiftKeyStillHeldByTheUserDoesNotChangeTheText) {
  ASSERT_EQ(run({"xdotool", "keydown", "shift"}), 0);
  type(u"şahar");
  ASSERT_EQ(run({"xdotool", "keyup", "shift"}), 0);
  EXPECT_EQ(editor_.wait_for_text("şahar"), "şahar");
}

// The spare keycode keeps its binding: typing the same missing character again changes no
// keymap, so applications are not flooded with keymap changes.
TEST_F(EventPosterTest, BindsTheSpareKeycodeOnlyForANewMissingCharacter) {
  const unsigned map_events = XkbMapNotifyMask;
  XkbSelectEvents(display_.get(), XkbUseCoreKbd, map_events, map_events);
  int opcode = 0, event_base = 0, error_base = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
  ASSERT_TRUE(XkbQueryExtension(display_.get(), &opcode, &event_base, &error_base, &major, &minor));
  const auto count_map_changes = [&] {
    XSync(display_.get(), False);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    int count = 0;
    while (XPending(display_.get()) > 0) {
      XEvent event;
      XNextEvent(display_.get(), &event);
      if (event.type == event_base) ++count;
    }
    return count;
  };
  count_map_changes();
  type(u"şaşaşa");
  EXPECT_GE(count_map_changes(), 1);
  type(u"aşş");
  EXPECT_EQ(count_map_changes(), 0);
  EXPECT_EQ(editor_.wait_for_text("şaşaşaaşş"), "şaşaşaaşş");
}

}  // namespace
}  // namespace imlovar::platform::x11
