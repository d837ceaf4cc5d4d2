// End to end: the program ended by a signal while it retypes a word, and by Quit: it exits 0,
// the word is replaced whole or not at all, no key stays held, the layout group is the user's,
// and the keymap is as it was before the program started.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <iterator>
#include <thread>
#include <vector>

// After gtest: Xlib defines None, which gtest uses as a name.
#include <X11/XKBlib.h>

#include "platform/x11/x11_handles.hpp"
#include "support/editor.hpp"
#include "support/imlovar.hpp"
#include "support/key_recorder.hpp"
#include "support/keyboard.hpp"
#include "support/process.hpp"
#include "support/tray_host.hpp"

namespace imlovar::e2e {
namespace {

using namespace std::chrono_literals;

bool any_key_held(Display* display) {
  char keys[32] = {};
  XQueryKeymap(display, keys);
  return std::any_of(std::begin(keys), std::end(keys), [](char byte) { return byte != 0; });
}

XkbStateRec keyboard_state(Display* display) {
  XkbStateRec state{};
  XkbGetState(display, XkbUseCoreKbd, &state);
  return state;
}

std::vector<KeySym> keymap_of(Display* display) {
  int min = 0, max = 0, per_keycode = 0;
  XDisplayKeycodes(display, &min, &max);
  KeySym* syms =
      XGetKeyboardMapping(display, static_cast<KeyCode>(min), max - min + 1, &per_keycode);
  std::vector<KeySym> all(syms, syms + (max - min + 1) * per_keycode);
  XFree(syms);
  return all;
}

bool type(const std::string& text, int delay_ms = 20) {
  return run({"xdotool", "type", "--delay", std::to_string(delay_ms), text}) == 0;
}

// The longest word the program still retypes: «шаҳар» twenty times, 100 letters, with «ş» and
// «ğ»-free Latin output that needs a spare keycode for ş.
std::string long_word() {
  std::string word;
  for (int i = 0; i < 20; ++i) word += "шаҳар";
  return word;
}

std::string long_word_converted() {
  std::string word;
  for (int i = 0; i < 20; ++i) word += "şahar";
  return word;
}

class Exiting : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(display_);
    ASSERT_EQ(set_layouts(display_.get(), "us,uz"), 2) << "no Uzbek group: start the server with it "
                                                          "(tests/support/with-x.sh --layouts us,uz)";
    XkbLockGroup(display_.get(), XkbUseCoreKbd, 0);
    XSync(display_.get(), False);
    keymap_before_ = keymap_of(display_.get());
    ASSERT_TRUE(editor_.ready());
    app_ = std::make_unique<Imlovar>(true);
    ASSERT_TRUE(editor_.activate());
    ASSERT_TRUE(editor_.focus_text());
    ASSERT_TRUE(wait_until_live());
  }

  bool wait_until_live() {
    for (int attempt = 0; attempt < 40; ++attempt) {
      editor_.clear();
      type("shahar ");
      if (editor_.wait_for_text("şahar ", 1s) == "şahar ") return editor_.clear();
    }
    return false;
  }

  // The keyboard is as the user left it: nothing held, no modifier, the group they chose.
  void expect_keyboard_released(unsigned group) {
    XSync(display_.get(), False);
    EXPECT_FALSE(any_key_held(display_.get()));
    const auto state = keyboard_state(display_.get());
    EXPECT_EQ(state.locked_group, group);
    EXPECT_EQ(state.mods, 0);
    EXPECT_EQ(keymap_of(display_.get()), keymap_before_);
  }

  platform::x11::DisplayPtr display_ = platform::x11::open_display();
  std::vector<KeySym> keymap_before_;
  TrayHost tray_;  // before the program, so that its tray item registers here
  Editor editor_;
  std::unique_ptr<Imlovar> app_;
};

class SignalDuringABurst : public Exiting, public ::testing::WithParamInterface<int> {};

// The signal is sent the moment the first event of the program's own burst is seen, and a little
// later; whichever way the race goes, the word is either replaced whole or left whole.
TEST_P(SignalDuringABurst, ExitsZeroAndLeavesTheKeyboardAsItWas) {
  const int signal = GetParam();
  XkbLockGroup(display_.get(), XkbUseCoreKbd, 1);  // typing Cyrillic
  XSync(display_.get(), False);
  KeyRecorder recorder;
  for (int i = 0; i < 100 && !recorder.ready(); ++i) std::this_thread::sleep_for(20ms);
  ASSERT_TRUE(recorder.ready());
  ASSERT_TRUE(type(long_word() + " ", 5));
  const auto events = recorder.events();
  ASSERT_FALSE(events.empty());
  const std::uint32_t typist = events.front().client;
  // The first event from another client than xdotool's is the program's own.
  const auto burst_began = [&] {
    const auto now = recorder.events();
    return std::any_of(now.begin(), now.end(),
                       [&](const RecordedEvent& e) { return e.client != typist; });
  };
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!burst_began() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  ASSERT_TRUE(burst_began()) << "no replacement began";
  EXPECT_EQ(app_->end_with(signal), 0);
  EXPECT_EQ(app_->output(), "");

  const std::string text = [&] {
    std::string last = editor_.text();
    for (int i = 0; i < 20; ++i) {
      std::this_thread::sleep_for(100ms);
      const std::string now = editor_.text();
      if (now == last) break;
      last = now;
    }
    return last;
  }();
  EXPECT_TRUE(text == long_word_converted() + " " || text == long_word() + " ")
      << "a replacement cut short left " << text.size() << " bytes";
  expect_keyboard_released(1);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, SignalDuringABurst, ::testing::Values(SIGTERM, SIGINT, SIGHUP), [](const auto& info) {
      return std::string(info.param == SIGTERM ? "Term" : info.param == SIGINT ? "Int" : "Hup");
    });

TEST_F(Exiting, QuitFromTheTrayGivesTheSpareKeycodesBack) {
  const auto item = tray_.wait_for_item();
  ASSERT_TRUE(item);
  ASSERT_TRUE(type("o'zbek g'isht "));
  ASSERT_EQ(editor_.wait_for_text("özbek ğişt "), "özbek ğişt ");
  EXPECT_NE(keymap_of(display_.get()), keymap_before_);
  ASSERT_TRUE(tray_.click(*item, "Quit"));
  EXPECT_EQ(app_->end_with(0), 0);  // no signal: it ends on its own
  expect_keyboard_released(0);
}

}  // namespace
}  // namespace imlovar::e2e
