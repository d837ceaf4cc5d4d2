// The keyboard source on its own thread against the simulated event system.
#include "platform/macos/keyboard_source.hpp"

#include <Carbon/Carbon.h>

#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/macos/event_poster.hpp"
#include "platform/macos/own_events.hpp"
#include "standin_fixture.hpp"

namespace imlovar::platform::macos {
namespace {

using RunResult = live::KeyboardSource::RunResult;

struct SeenKey {
  std::int64_t key_code = 0;
  bool command = false;
  bool control = false;
  std::u32string text;
  bool operator==(const SeenKey&) const = default;
};

void PrintTo(const SeenKey& key, std::ostream* os) {
  *os << "{" << key.key_code << (key.command ? " cmd" : "") << (key.control ? " ctrl" : "")
      << " text";
  for (const char32_t c : key.text) *os << " U+" << std::hex << std::uint32_t{c} << std::dec;
  *os << "}";
}

// Keeps every key it is handed; throws once when told to.
class RecordingSink final : public live::KeySink {
 public:
  void on_key(const live::KeyEvent& event) override {
    const std::lock_guard lock(mutex_);
    keys_.push_back({event.key_code, event.command, event.control, std::u32string(event.text)});
    if (std::exchange(throw_next_, false)) throw std::runtime_error("pipeline fault");
  }
  std::vector<SeenKey> keys() {
    const std::lock_guard lock(mutex_);
    return keys_;
  }
  void throw_once() {
    const std::lock_guard lock(mutex_);
    throw_next_ = true;
  }

 private:
  std::mutex mutex_;
  std::vector<SeenKey> keys_;
  bool throw_next_ = false;
};

// A source running on a thread of its own, as the pipeline runs it; stopped and joined at the
// end.
class TapThread {
 public:
  explicit TapThread(std::function<void(TapKeyboardSource&)> on_ready = {})
      : on_ready_(std::move(on_ready)), thread_([this] { run(); }) {}
  ~TapThread() {
    tap_.stop();
    thread_.join();
  }

  bool ready() { return ready_future_.wait_for(standin::HANG_GUARD) == std::future_status::ready; }
  // The result of `run`; absent while it still runs after HANG_GUARD.
  std::optional<RunResult> result() {
    if (result_future_.wait_for(standin::HANG_GUARD) != std::future_status::ready)
      return std::nullopt;
    return result_future_.get();
  }
  bool ready_was_called() const { return ready_called_; }
  TapKeyboardSource& tap() { return tap_; }
  std::vector<SeenKey> keys() { return sink_.keys(); }
  // The next key handed on throws.
  void throw_once() { sink_.throw_once(); }

 private:
  void run() {
    const auto result = tap_.run(sink_, [this] {
      ready_called_ = true;
      if (on_ready_) on_ready_(tap_);
      ready_.set_value();
    });
    result_.set_value(result);
  }

  RecordingSink sink_;
  TapKeyboardSource tap_;
  std::function<void(TapKeyboardSource&)> on_ready_;
  std::promise<void> ready_;
  std::future<void> ready_future_ = ready_.get_future();
  std::promise<RunResult> result_;
  std::future<RunResult> result_future_ = result_.get_future();
  std::atomic<bool> ready_called_{false};
  std::thread thread_;  // last: starts once everything above exists
};

standin::KeyPress typed(std::u16string text, CGKeyCode key_code = 0) {
  return {.key_code = key_code, .text = std::move(text)};
}

using KeyboardSourceTest = StandinTest;

TEST_F(KeyboardSourceTest, ListensOnlyToKeyDownsAtTheHidLevel) {
  TapThread thread;
  ASSERT_TRUE(thread.ready());
  const auto taps = standin::taps();
  ASSERT_EQ(taps.size(), 1u);
  EXPECT_EQ(taps[0].location, kCGHIDEventTap);
  EXPECT_EQ(taps[0].placement, kCGHeadInsertEventTap);
  EXPECT_EQ(taps[0].options, kCGEventTapOptionListenOnly);
  EXPECT_EQ(taps[0].mask, CGEventMaskBit(kCGEventKeyDown));
  EXPECT_TRUE(taps[0].enabled);
}

struct KeyCase {
  standin::KeyPress press;
  SeenKey seen;
};

TEST_F(KeyboardSourceTest, KeysArriveWithTheirNumbersModifiersAndText) {
  constexpr CGEventFlags shift_option = static_cast<CGEventFlags>(0x20000 | 0x80000);
  const std::vector<KeyCase> cases = {
      {typed(u"a"), {0, false, false, U"a"}},
      {typed(u"\u0448", 7), {7, false, false, U"\u0448"}},
      {{.key_code = 9, .flags = kCGEventFlagMaskCommand, .text = u"v"}, {9, true, false, U"v"}},
      {{.key_code = 0, .flags = kCGEventFlagMaskControl, .text = u"a"}, {0, false, true, U"a"}},
      {{.key_code = 1,
        .flags = static_cast<CGEventFlags>(kCGEventFlagMaskCommand | kCGEventFlagMaskControl)},
       {1, true, true, U""}},
      {{.key_code = 0, .flags = shift_option, .text = u"\u00C5"}, {0, false, false, U"\u00C5"}},
      {{.key_code = kVK_Delete}, {live::key::BACKSPACE, false, false, U""}},
      {typed(u"\U0001F600"), {0, false, false, U"\U0001F600"}},
      {typed(u"\xD83D"
             u"a"),
       {0, false, false, U"\uFFFDa"}},                         // unpaired high surrogate
      {typed(u"\xDE00"), {0, false, false, U"\uFFFD"}},        // unpaired low surrogate
      {typed(u"abcdefghij"), {0, false, false, U"abcdefgh"}},  // at most 8 units are read
      {typed(u"aaaaaaa\U0001F600"),
       {0, false, false, U"aaaaaaa\uFFFD"}},  // the 8th unit is half a pair
  };
  TapThread thread;
  ASSERT_TRUE(thread.ready());
  std::vector<SeenKey> expected;
  for (const auto& c : cases) {
    standin::press(c.press);
    expected.push_back(c.seen);
  }
  ASSERT_TRUE(standin::wait_until_idle());
  EXPECT_EQ(thread.keys(), expected);
}

TEST_F(KeyboardSourceTest, PassesOverOurOwnEvents) {
  TapThread thread;
  ASSERT_TRUE(thread.ready());
  standin::press(typed(u"a"));
  standin::press({.key_code = 0, .text = u"b", .user_data = OWN_EVENT_TAG});
  standin::press({.key_code = 0, .text = u"c", .user_data = 7});  // another program's tag
  // A whole replacement from the poster passes through the tap too.
  QuartzPoster poster;
  auto batch = poster.open();
  ASSERT_TRUE(batch);
  ASSERT_TRUE(batch->add_key(live::key::BACKSPACE, true) &&
              batch->add_key(live::key::BACKSPACE, false));
  ASSERT_TRUE(batch->add_text("o\xCC\x88zbek "));
  ASSERT_TRUE(batch->post([] { return true; }));
  standin::press(typed(u"d"));
  ASSERT_TRUE(standin::wait_until_idle());
  const std::vector<SeenKey> expected = {
      {0, false, false, U"a"}, {0, false, false, U"c"}, {0, false, false, U"d"}};
  EXPECT_EQ(thread.keys(), expected);
}

class DisabledTapTest : public StandinTest, public ::testing::WithParamInterface<CGEventType> {};

TEST_P(DisabledTapTest, IsEnabledAgainAndTypingGoesOn) {
  TapThread thread;
  ASSERT_TRUE(thread.ready());
  standin::press(typed(u"a"));
  ASSERT_TRUE(standin::wait_until_idle());
  standin::disable_taps(GetParam());
  ASSERT_TRUE(standin::wait_until_idle());
  ASSERT_EQ(standin::taps().size(), 1u);
  EXPECT_TRUE(standin::taps()[0].enabled);
  standin::press(typed(u"b"));
  ASSERT_TRUE(standin::wait_until_idle());
  const std::vector<SeenKey> expected = {{0, false, false, U"a"}, {0, false, false, U"b"}};
  EXPECT_EQ(thread.keys(), expected);
}

INSTANTIATE_TEST_SUITE_P(Reasons, DisabledTapTest,
                         ::testing::Values(kCGEventTapDisabledByTimeout,
                                           kCGEventTapDisabledByUserInput));

TEST_F(KeyboardSourceTest, AFaultInTheCallbackDoesNotEndTheTap) {
  TapThread thread;
  ASSERT_TRUE(thread.ready());
  thread.throw_once();
  standin::press(typed(u"a"));
  standin::press(typed(u"b"));
  ASSERT_TRUE(standin::wait_until_idle());
  EXPECT_EQ(thread.keys().size(), 2u);
}

TEST_F(KeyboardSourceTest, StopFromAnotherThreadEndsTheRun) {
  TapThread thread;
  ASSERT_TRUE(thread.ready());
  std::thread([&] { thread.tap().stop(); }).join();
  EXPECT_EQ(thread.result(), RunResult::Stopped);
  EXPECT_TRUE(standin::taps().empty());  // the tap is gone with the run
}

// The stop arrives after the tap is set up and before its thread enters the run loop, where a
// plain CFRunLoopStop would be lost.
TEST_F(KeyboardSourceTest, StopBetweenSetUpAndTheRunLoopIsNotLost) {
  TapThread thread([](TapKeyboardSource& tap) { std::thread([&tap] { tap.stop(); }).join(); });
  ASSERT_TRUE(thread.ready());
  EXPECT_EQ(thread.result(), RunResult::Stopped);
}

TEST_F(KeyboardSourceTest, StopBeforeRunEndsTheRunAtOnce) {
  TapKeyboardSource tap;
  tap.stop();
  RecordingSink sink;
  std::promise<RunResult> result;
  auto future = result.get_future();
  std::thread thread([&] { result.set_value(tap.run(sink, [] {})); });
  const bool returned = future.wait_for(standin::HANG_GUARD) == std::future_status::ready;
  if (!returned) tap.stop();  // the loop runs now: let the thread end
  thread.join();
  ASSERT_TRUE(returned);
  EXPECT_EQ(future.get(), RunResult::Stopped);
}

struct FailureCase {
  const char* name;
  bool trusted;
  standin::Failures failures;
  RunResult result;
};

class TapFailureTest : public StandinTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(TapFailureTest, EndsTheRunWithoutReadyAndLeavesNoTap) {
  standin::set_trusted(GetParam().trusted);
  standin::set_failures(GetParam().failures);
  TapThread thread;
  EXPECT_EQ(thread.result(), GetParam().result);
  EXPECT_FALSE(thread.ready_was_called());
  EXPECT_TRUE(standin::taps().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Failures, TapFailureTest,
    ::testing::Values(
        FailureCase{"NotTrusted", false, {}, RunResult::NoTap},
        FailureCase{"NoTap", true, {.tap_creation = true}, RunResult::NoTap},
        FailureCase{"NoPortSource", true, {.port_source_creation = true}, RunResult::NoRunLoop},
        FailureCase{"NoWakeSource", true, {.source_creation = true}, RunResult::NoRunLoop}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace imlovar::platform::macos
