// A replacement burst against a keyboard source that lags behind the server: the burst waits
// until the source has seen every key typed before it took hold, so a key typed between a
// word's end and its burst is never erased by it.
#include <algorithm>
#include <atomic>
#include <future>

#include <gtest/gtest.h>

#include <X11/Xlib-xcb.h>
#include <X11/extensions/XTest.h>

#include "live/replacer.hpp"
#include "platform/x11/event_poster.hpp"
#include "platform/x11/keyboard_source.hpp"
#include "platform/x11/marker_line.hpp"
#include "platform/x11/x11_handles.hpp"
#include "recording_sink.hpp"
#include "support/key_recorder.hpp"
#include "support/process.hpp"

namespace imlovar::platform::x11 {
namespace {

using namespace std::chrono_literals;

// Counts other clients' key presses the way the tap counts GENERATION; the first one holds the
// tap thread until `let_go`, so the source falls behind the server.
class LaggingSink final : public live::KeySink {
 public:
  void on_key(const live::KeyEvent&) override {
    if (++seen == 1) {
      std::unique_lock lock(mutex_);
      held_ = true;
      changed_.notify_all();
      changed_.wait(lock, [&] { return let_go_; });
    }
  }

  bool wait_until_held() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 10s, [&] { return held_; });
  }
  void let_go() {
    const std::lock_guard lock(mutex_);
    let_go_ = true;
    changed_.notify_all();
  }

  std::atomic<int> seen{0};

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool held_ = false;
  bool let_go_ = false;
};

class Typist {
 public:
  Typist() : display_(open_display()) {}
  void press_and_release(const char* keysym) {
    const KeyCode code = XKeysymToKeycode(display_.get(), XStringToKeysym(keysym));
    XTestFakeKeyEvent(display_.get(), code, True, CurrentTime);
    XTestFakeKeyEvent(display_.get(), code, False, CurrentTime);
    XSync(display_.get(), False);  // the server has handled both
  }
  // Another client's NoOperation requests shaped like our markers.
  void send_markers(std::uint32_t first, std::uint32_t count) {
    xcb_connection_t* xcb = XGetXCBConnection(display_.get());
    for (std::uint32_t number = first; number < first + count; ++number) send_marker(xcb, number);
    xcb_flush(xcb);
    XSync(display_.get(), False);
  }

 private:
  DisplayPtr display_;
};

class BurstOrderTest : public ::testing::Test {
 protected:
  void start(std::chrono::milliseconds patience) {
    ASSERT_EQ(e2e::run({"setxkbmap", "-layout", "us"}), 0);
    markers_ = std::make_shared<MarkerLine>(patience);
    poster_ = std::make_unique<XtestPoster>(markers_);
    ASSERT_TRUE(poster_->client_base());
    source_ = std::make_unique<RecordKeyboardSource>(*poster_->client_base(), markers_);
    tap_ = std::async(std::launch::async, [this] {
      return source_->run(sink_, [this] { ready_.set_value(); });
    });
    ASSERT_EQ(ready_.get_future().wait_for(10s), std::future_status::ready);
  }

  void TearDown() override {
    sink_.let_go();
    if (source_) source_->stop();
    if (tap_.valid()) tap_.wait();
  }

  // The word task's replacement of a word that ended with the key counted as `generation`.
  std::future<void> replace_word_ended_at(int generation) {
    return std::async(std::launch::async, [this, generation] {
      live::replace_word(*poster_, 1, "x", U' ', [this, generation] { return sink_.seen.load() == generation; });
    });
  }

  // The poster's key presses that reached the server, once everything has settled. The source
  // itself passes over them: a key of ours it counted would show in `seen`.
  long own_keys_after_settling() {
    std::this_thread::sleep_for(300ms);
    const auto events = recorder_.events();
    return std::count_if(events.begin(), events.end(), [&](const e2e::RecordedEvent& event) {
      return event.press && event.client == *poster_->client_base();
    });
  }

  std::shared_ptr<MarkerLine> markers_;
  std::unique_ptr<XtestPoster> poster_;
  std::unique_ptr<RecordKeyboardSource> source_;
  LaggingSink sink_;
  std::promise<void> ready_;
  std::future<live::KeyboardSource::RunResult> tap_;
  Typist typist_;
  e2e::KeyRecorder recorder_;
};

TEST_F(BurstOrderTest, AKeyTheLaggingSourceHasNotSeenYetStopsTheBurst) {
  start(20s);
  typist_.press_and_release("a");  // ends the word, for the test's purposes
  ASSERT_TRUE(sink_.wait_until_held());
  typist_.press_and_release("b");  // typed on: handled by the server, not yet seen by the tap
  auto replaced = replace_word_ended_at(1);
  EXPECT_EQ(replaced.wait_for(200ms), std::future_status::timeout) << "the burst did not wait for the tap";
  sink_.let_go();
  ASSERT_EQ(replaced.wait_for(20s), std::future_status::ready);
  EXPECT_EQ(sink_.seen.load(), 2);
  EXPECT_EQ(own_keys_after_settling(), 0);
}

TEST_F(BurstOrderTest, TheBurstGoesOutWhenNoKeyCameAfterTheWord) {
  start(20s);
  sink_.let_go();
  typist_.press_and_release("a");
  auto replaced = replace_word_ended_at(1);
  ASSERT_EQ(replaced.wait_for(20s), std::future_status::ready);
  EXPECT_EQ(sink_.seen.load(), 1);
  EXPECT_EQ(own_keys_after_settling(), 4);  // presses: two Backspaces, «x» and the space
}

// Neither a source that stays behind past the poster's patience nor another client's requests
// shaped like markers confirm the wait: the burst is dropped.
TEST_F(BurstOrderTest, AnUnconfirmedWaitDropsTheBurst) {
  start(100ms);
  typist_.send_markers(1, 64);
  typist_.press_and_release("a");
  ASSERT_TRUE(sink_.wait_until_held());
  auto replaced = replace_word_ended_at(1);
  ASSERT_EQ(replaced.wait_for(20s), std::future_status::ready);
  sink_.let_go();
  EXPECT_EQ(own_keys_after_settling(), 0);
  EXPECT_EQ(sink_.seen.load(), 1);
}

}  // namespace
}  // namespace imlovar::platform::x11
