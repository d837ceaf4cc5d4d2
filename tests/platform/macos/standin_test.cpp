// The simulator's own behaviour where it is less obvious and the backend's tests rely on it.
#include <atomic>
#include <future>
#include <thread>

#include "standin_fixture.hpp"

namespace imlovar::platform::macos {
namespace {

using SimulatorTest = StandinTest;

void do_nothing(void*) {}
void stop_current_loop(void*) { CFRunLoopStop(CFRunLoopGetCurrent()); }

CFRunLoopSourceRef make_source(void (*perform)(void*)) {
  CFRunLoopSourceContext context{};
  context.perform = perform;
  return CFRunLoopSourceCreate(kCFAllocatorDefault, 0, &context);
}

// A thread whose run loop holds one source; it enters CFRunLoopRun when told to.
class LoopThread {
 public:
  explicit LoopThread(void (*perform)(void*) = do_nothing)
      : thread_([this, perform] {
          CFRunLoopSourceRef source = make_source(perform);
          source_ = source;
          CFRunLoopAddSource(CFRunLoopGetCurrent(), source, kCFRunLoopCommonModes);
          loop_.set_value(CFRunLoopGetCurrent());
          go_.get_future().wait();
          CFRunLoopRun();
          CFRunLoopSourceInvalidate(source);
          CFRelease(source);
        }) {}
  ~LoopThread() {
    if (thread_.joinable()) thread_.join();
  }

  CFRunLoopRef loop() { return loop_future_.get(); }
  CFRunLoopSourceRef source() const { return source_; }
  void run() { go_.set_value(); }
  void join() { thread_.join(); }

 private:
  std::promise<CFRunLoopRef> loop_;
  std::shared_future<CFRunLoopRef> loop_future_ = loop_.get_future().share();
  std::promise<void> go_;
  std::atomic<CFRunLoopSourceRef> source_{nullptr};
  std::thread thread_;
};

TEST_F(SimulatorTest, AStopBeforeTheLoopRunsIsLost) {
  LoopThread thread;
  const CFRunLoopRef loop = thread.loop();
  CFRunLoopStop(loop);  // not running yet
  thread.run();
  EXPECT_TRUE(standin::wait_until_waiting(loop)) << "the early stop ended the loop";
  CFRunLoopStop(loop);
}

TEST_F(SimulatorTest, ASourceSignalledBeforeTheLoopRunsIsPerformedOnItsFirstPass) {
  LoopThread thread(stop_current_loop);
  thread.loop();
  CFRunLoopSourceSignal(thread.source());
  thread.run();
  thread.join();  // returns only because the source was performed and stopped the loop
}

TEST_F(SimulatorTest, RunReturnsAtOnceWithoutSources) {
  std::thread([] { CFRunLoopRun(); }).join();
}

// Records what a tap hands its callback; never re-enables the tap.
struct Recorder {
  std::mutex mutex;
  std::vector<std::pair<CGEventType, std::int64_t>> seen;  // type, key code (-1 without event)
};

CGEventRef record(CGEventTapProxy, CGEventType type, CGEventRef event, void* info) {
  auto& recorder = *static_cast<Recorder*>(info);
  const std::int64_t key_code =
      event == nullptr ? -1 : CGEventGetIntegerValueField(event, kCGKeyboardEventKeycode);
  const std::lock_guard lock(recorder.mutex);
  recorder.seen.emplace_back(type, key_code);
  return event;
}

TEST_F(SimulatorTest, ADisabledTapGetsTheNoticeAndNothingElseUntilEnabled) {
  Recorder recorder;
  std::promise<std::pair<CFMachPortRef, CFRunLoopRef>> started;
  std::thread thread([&] {
    CFMachPortRef port =
        CGEventTapCreate(kCGHIDEventTap, kCGHeadInsertEventTap, kCGEventTapOptionListenOnly,
                         CGEventMaskBit(kCGEventKeyDown), record, &recorder);
    CFRunLoopSourceRef source = CFMachPortCreateRunLoopSource(kCFAllocatorDefault, port, 0);
    CFRunLoopAddSource(CFRunLoopGetCurrent(), source, kCFRunLoopCommonModes);
    started.set_value({port, CFRunLoopGetCurrent()});
    CFRunLoopRun();
    CFRelease(source);
    CFMachPortInvalidate(port);
    CFRelease(port);
  });
  const auto [port, loop] = started.get_future().get();
  standin::press({.key_code = 1});
  ASSERT_TRUE(standin::wait_until_idle());
  standin::disable_taps(kCGEventTapDisabledByTimeout);
  standin::press({.key_code = 2});  // dropped
  ASSERT_TRUE(standin::wait_until_idle());
  CGEventTapEnable(port, true);
  standin::press({.key_code = 3});
  ASSERT_TRUE(standin::wait_until_idle());
  ASSERT_TRUE(standin::wait_until_waiting(loop));
  CFRunLoopStop(loop);
  thread.join();
  const std::vector<std::pair<CGEventType, std::int64_t>> expected = {
      {kCGEventKeyDown, 1}, {kCGEventTapDisabledByTimeout, -1}, {kCGEventKeyDown, 3}};
  EXPECT_EQ(recorder.seen, expected);
}

TEST_F(SimulatorTest, TheFocusedFieldKeeps20UnitsOfAnEvent) {
  standin::press({.key_code = 0, .text = std::u16string(25, u'x')});
  EXPECT_EQ(standin::focused_text(), std::u32string(20, U'x'));
}

}  // namespace
}  // namespace imlovar::platform::macos
