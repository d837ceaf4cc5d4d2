// The XTEST poster typing into the GTK test editor; the editor's contents are read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <thread>
#include <vector>

// After gtest: Xlib defines None, which gtest uses as a name.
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

bool any_key_held(Display* display) {
  char keys[32] = {};
  XQueryKeymap(display, keys);
  return std::any_of(std::begin(keys), std::end(keys), [](char byte) { return byte != 0; });
}

unsigned locked_group(Display* display) {
  XkbStateRec state{};
  XkbGetState(display, XkbUseCoreKbd, &state);
  return state.locked_group;
}

// Every keycode's keysyms, to compare the keymap before and after.
std::vector<KeySym> keymap_of(Display* display) {
  int min = 0, max = 0, per_keycode = 0;
  XDisplayKeycodes(display, &min, &max);
  KeySym* syms =
      XGetKeyboardMapping(display, static_cast<KeyCode>(min), max - min + 1, &per_keycode);
  std::vector<KeySym> all(syms, syms + (max - min + 1) * per_keycode);
  XFree(syms);
  // Trailing NoSymbol columns carry no meaning.
  return all;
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

  void type(std::string_view text) {
    auto batch = poster_.open();
    ASSERT_TRUE(batch);
    EXPECT_TRUE(batch->add_text(text));
    EXPECT_TRUE(batch->post([] { return true; }));
  }

  DisplayPtr display_ = open_display();
  e2e::Editor editor_;
  XtestPoster poster_;
};

TEST_F(EventPosterTest, TypesTextExactlyIncludingCharactersMissingFromTheKeymap) {
  for (const std::string text : {"şahar", "özbek", "Toşkent!", "çoy. O'g'il", "𝔘z 😀", "ÇŞÖĞ ğ"}) {
    ASSERT_TRUE(editor_.clear());
    type(text);
    EXPECT_EQ(editor_.wait_for_text(text), text);
  }
}

TEST_F(EventPosterTest, BackspacesEraseWhatWasTyped) {
  type("abcş");
  ASSERT_EQ(editor_.wait_for_text("abcş"), "abcş");
  {
    auto batch = poster_.open();
    ASSERT_TRUE(batch);
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(batch->add_key(51, true));
      EXPECT_TRUE(batch->add_key(51, false));
    }
    EXPECT_TRUE(batch->add_text("x"));
    EXPECT_TRUE(batch->post([] { return true; }));
  }
  EXPECT_EQ(editor_.wait_for_text("ax"), "ax");
}

TEST_F(EventPosterTest, TypesLatinTextWhileTheCyrillicGroupIsActiveAndRestoresIt) {
  ASSERT_EQ(run({"setxkbmap", "-layout", "us,uz"}), 0);
  lock_group(display_.get(), 1);
  type("Toşkent! шаҳар");
  EXPECT_EQ(editor_.wait_for_text("Toşkent! шаҳар"), "Toşkent! шаҳар");
  XkbStateRec state{};
  ASSERT_EQ(XkbGetState(display_.get(), XkbUseCoreKbd, &state), Success);
  EXPECT_EQ(state.locked_group, 1);
}

TEST_F(EventPosterTest, AShiftKeyStillHeldByTheUserDoesNotChangeTheText) {
  ASSERT_EQ(run({"xdotool", "keydown", "shift"}), 0);
  type("şahar");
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
  type("şaşaşa");
  EXPECT_GE(count_map_changes(), 1);
  type("aşş");
  EXPECT_EQ(count_map_changes(), 0);
  EXPECT_EQ(editor_.wait_for_text("şaşaşaaşş"), "şaşaşaaşş");
}

// The keymap has room for 16 characters of our own; a burst needing 17 new ones cannot be made
// whole, so none of it is posted: the word stays as typed, and no key or group is left changed.
TEST_F(EventPosterTest, ABurstThatCannotBeMadeWholePostsNothing) {
  ASSERT_EQ(run({"setxkbmap", "-layout", "us,uz"}), 0);
  lock_group(display_.get(), 1);
  type("ab");
  ASSERT_EQ(editor_.wait_for_text("ab"), "ab");
  {
    auto batch = poster_.open();
    ASSERT_TRUE(batch);
    EXPECT_TRUE(batch->add_key(51, true));
    EXPECT_TRUE(batch->add_key(51, false));
    EXPECT_FALSE(batch->add_text("αβγδεζηθικλμνξοπρ"));
  }
  XSync(display_.get(), False);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(editor_.text(), "ab");
  EXPECT_FALSE(any_key_held(display_.get()));
  EXPECT_EQ(locked_group(display_.get()), 1u);
  // Sixteen new characters still fit.
  type("αβγδεζηθικλμνξοπ");
  EXPECT_EQ(editor_.wait_for_text("abαβγδεζηθικλμνξοπ"), "abαβγδεζηθικλμνξοπ");
  EXPECT_FALSE(any_key_held(display_.get()));
  EXPECT_EQ(locked_group(display_.get()), 1u);
}

TEST_F(EventPosterTest, CloseGivesTheSpareKeycodesBack) {
  const auto before = keymap_of(display_.get());
  type("şğ ö");
  ASSERT_EQ(editor_.wait_for_text("şğ ö"), "şğ ö");
  EXPECT_NE(keymap_of(display_.get()), before);
  poster_.close();
  EXPECT_EQ(keymap_of(display_.get()), before);
  EXPECT_EQ(poster_.open(), nullptr);
}

}  // namespace
}  // namespace imlovar::platform::x11
