// The RECORD keyboard source against a real X server, keys typed by xdotool and by our poster.
#include <algorithm>
#include <cstdlib>
#include <future>

#include <gtest/gtest.h>

#include <X11/XKBlib.h>

#include "platform/x11/event_poster.hpp"
#include "platform/x11/keyboard_source.hpp"
#include "platform/x11/x11_handles.hpp"
#include "recording_sink.hpp"
#include "support/key_recorder.hpp"
#include "support/process.hpp"

namespace imlovar::platform::x11 {
namespace {

using testing::RecordedKey;
using testing::RunningSource;
using e2e::run;

std::string texts(const std::vector<RecordedKey>& keys) {
  std::string out;
  for (const auto& key : keys) out += key.text;
  return out;
}

void lock_group(unsigned group) {
  const DisplayPtr display = open_display();
  ASSERT_TRUE(display);
  XkbLockGroup(display.get(), XkbUseCoreKbd, group);
  XSync(display.get(), False);
}

class KeyboardSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(run({"setxkbmap", "-layout", "us"}), 0);
    lock_group(0);
  }
};

TEST_F(KeyboardSourceTest, ReportsKeyCodesOfTheClassifier) {
  struct Case {
    const char* key;
    std::int64_t code;
  };
  const std::vector<Case> cases = {
      {"BackSpace", 51}, {"Return", 36}, {"Tab", 48},   {"Escape", 53}, {"KP_Enter", 76}, {"Home", 115},
      {"Prior", 116},    {"Delete", 117}, {"F4", 118},  {"End", 119},   {"F2", 120},      {"Next", 121},
      {"Left", 123},     {"Right", 124},  {"Down", 125}, {"Up", 126},   {"a", 0},         {"space", 0},
  };
  RecordKeyboardSource source(0);
  RunningSource running(source);
  ASSERT_TRUE(running.ready());
  std::vector<std::string> command = {"xdotool", "key"};
  for (const auto& c : cases) command.push_back(c.key);
  ASSERT_EQ(run(command), 0);
  const auto keys = running.sink.wait_for(cases.size());
  ASSERT_EQ(keys.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(keys[i].key_code, cases[i].code) << cases[i].key;
  }
  EXPECT_EQ(keys[16].text, "a");
  EXPECT_EQ(keys[17].text, " ");
}

TEST_F(KeyboardSourceTest, ReportsCommandAndControlAndShiftedText) {
  struct Case {
    const char* chord;
    const char* text;
    bool command;
    bool control;
  };
  const std::vector<Case> cases = {
      {"a", "a", false, false},          {"shift+a", "A", false, false},  {"ctrl+a", nullptr, false, true},
      {"alt+a", "a", true, false},       {"super+a", "a", true, false},   {"shift+1", "!", false, false},
      {"shift+apostrophe", "\"", false, false},
  };
  RecordKeyboardSource source(0);
  RunningSource running(source);
  ASSERT_TRUE(running.ready());
  for (const auto& c : cases) {
    running.sink.clear();
    ASSERT_EQ(run({"xdotool", "key", c.chord}), 0);
    const auto keys = running.sink.settle();
    ASSERT_EQ(keys.size(), 1u) << c.chord;  // modifier keys themselves are not reported
    const RecordedKey& last = keys.back();
    if (c.text) {
      EXPECT_EQ(last.text, c.text) << c.chord;
    }
    EXPECT_EQ(last.command, c.command) << c.chord;
    EXPECT_EQ(last.control, c.control) << c.chord;
  }
}

TEST_F(KeyboardSourceTest, FollowsALayoutChangeToTheUzbekCyrillicGroup) {
  RecordKeyboardSource source(0);
  RunningSource running(source);
  ASSERT_TRUE(running.ready());
  ASSERT_EQ(run({"setxkbmap", "-layout", "us,uz"}), 0);
  lock_group(1);
  ASSERT_EQ(run({"xdotool", "type", "шаҳар Тошкент!"}), 0);
  const auto keys = running.sink.settle(std::chrono::milliseconds(500));
  std::string typed;
  for (const auto& key : keys) {
    if (!key.text.empty() && !key.command && !key.control) typed += key.text;
  }
  EXPECT_EQ(typed, "шаҳар Тошкент!");
  lock_group(0);
  running.sink.clear();
  ASSERT_EQ(run({"xdotool", "type", "shahar"}), 0);
  EXPECT_EQ(texts(running.sink.settle()), "shahar");
}

// xdotool binds a spare keycode for a moment to type a character the keymap lacks, and unbinds
// it right after; the source must read the key as it was bound when it was pressed, and say that
// an application, which looks the key up later, may read it differently.
TEST_F(KeyboardSourceTest, ReadsKeysOfAKeycodeRemappedForAMomentAndCallsThemUncertain) {
  RecordKeyboardSource source(0);
  RunningSource running(source);
  ASSERT_TRUE(running.ready());
  ASSERT_EQ(run({"xdotool", "type", "aşçö€𝔘b"}), 0);
  const auto keys = running.sink.settle(std::chrono::milliseconds(500));
  EXPECT_EQ(texts(keys), "aşçö€𝔘b");
  std::string uncertain;
  for (const auto& key : keys) uncertain += key.uncertain ? "u" : "-";
  EXPECT_EQ(uncertain, "-uuuuu-");
}

// Our own burst goes out between two runs of another client; the source passes over every key of
// it and reports the other client's keys in order. The recorder shows the burst did go out.
TEST_F(KeyboardSourceTest, PassesOverOurPostedEventsAndReportsOtherClientsKeys) {
  XtestPoster poster;
  ASSERT_TRUE(poster.client_base());
  RecordKeyboardSource source(*poster.client_base());
  RunningSource running(source);
  ASSERT_TRUE(running.ready());
  e2e::KeyRecorder recorder;
  ASSERT_TRUE(recorder.ready());

  ASSERT_EQ(run({"xdotool", "type", "ab"}), 0);
  running.sink.wait_for(2);
  {
    auto batch = poster.open();
    ASSERT_TRUE(batch);
    EXPECT_TRUE(batch->add_key(live::key::BACKSPACE, true));
    EXPECT_TRUE(batch->add_key(live::key::BACKSPACE, false));
    EXPECT_TRUE(batch->add_text("şahar"));
    EXPECT_TRUE(batch->post([] { return true; }));
  }
  ASSERT_EQ(run({"xdotool", "type", "cd"}), 0);
  const auto keys = running.sink.settle(std::chrono::milliseconds(500));

  EXPECT_EQ(texts(keys), "abcd");
  const auto recorded = recorder.events();
  const auto ours = std::count_if(recorded.begin(), recorded.end(), [&](const e2e::RecordedEvent& e) {
    return e.press && e.client == *poster.client_base();
  });
  EXPECT_EQ(ours, 6);  // a Backspace and five letters
}

TEST_F(KeyboardSourceTest, StopWakesTheThreadAndRunReturnsStopped) {
  RecordKeyboardSource source(0);
  RunningSource running(source);
  ASSERT_TRUE(running.ready());
  auto stopped = std::async(std::launch::async, [&] { return running.stop_and_join(); });
  ASSERT_EQ(stopped.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(stopped.get(), live::KeyboardSource::RunResult::Stopped);
}

TEST_F(KeyboardSourceTest, StopBeforeRunMakesRunReturnAtOnce) {
  RecordKeyboardSource source(0);
  source.stop();
  testing::RecordingSink sink;
  auto result = std::async(std::launch::async, [&] { return source.run(sink, [] {}); });
  ASSERT_EQ(result.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(result.get(), live::KeyboardSource::RunResult::Stopped);
}

TEST(KeyboardSourceWithoutDisplay, ReportsNoTapAndNeverCallsReady) {
  const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  setenv("DISPLAY", ":4711", 1);
  RecordKeyboardSource source(0);
  testing::RecordingSink sink;
  bool ready = false;
  EXPECT_EQ(source.run(sink, [&] { ready = true; }), live::KeyboardSource::RunResult::NoTap);
  EXPECT_FALSE(ready);
  setenv("DISPLAY", display.c_str(), 1);
}

}  // namespace
}  // namespace imlovar::platform::x11
