#include "platform/macos/keyboard_source.hpp"

#include <CoreGraphics/CoreGraphics.h>

#include <algorithm>
#include <array>
#include <string>

#include "platform/macos/key_codes.hpp"
#include "platform/macos/own_events.hpp"
#include "util/thread_name.hpp"
#include "util/utf.hpp"

namespace imlovar::platform::macos {
namespace {

// The tap's mach port: invalidated (which takes its run-loop source off every loop) and released.
void invalidate_and_release(CFMachPortRef port) {
  CFMachPortInvalidate(port);
  CFRelease(port);
}
using TapPort = util::UniqueCPtr<std::remove_pointer_t<CFMachPortRef>, invalidate_and_release>;

// The callback's environment, on the tap thread's stack. `port` is written once the tap exists,
// before its source joins the run loop, and read only by the callback on the same thread.
struct TapContext {
  live::KeySink& sink;
  CFMachPortRef port = nullptr;
};

bool is_disabled_notice(CGEventType type) {
  return type == kCGEventTapDisabledByTimeout || type == kCGEventTapDisabledByUserInput;
}

// What the key typed: at most KEY_TEXT_UNITS units, an unpaired surrogate read as U+FFFD.
std::u32string key_text(CGEventRef event) {
  std::array<UniChar, KEY_TEXT_UNITS> units{};
  UniCharCount length = 0;
  CGEventKeyboardGetUnicodeString(event, units.size(), &length, units.data());
  const auto count = std::min<std::size_t>(length, units.size());
  return util::utf::utf16_to_utf32(std::u16string(units.begin(), units.begin() + count));
}

void hand_on(live::KeySink& sink, CGEventRef event) {
  const std::u32string text = key_text(event);
  const CGEventFlags flags = CGEventGetFlags(event);
  sink.on_key(live::KeyEvent{
      .key_code = CGEventGetIntegerValueField(event, kCGKeyboardEventKeycode),
      .command = (flags & kCGEventFlagMaskCommand) != 0,
      .control = (flags & kCGEventFlagMaskControl) != 0,
      .text = text,
  });
}

// Listen only: whatever we do, the event goes on unchanged.
CGEventRef on_tap_event(CGEventTapProxy, CGEventType type, CGEventRef event, void* info) {
  auto& context = *static_cast<TapContext*>(info);
  if (is_disabled_notice(type)) {
    // The system switched the tap off; switch it straight back on.
    if (context.port != nullptr) CGEventTapEnable(context.port, true);
    return event;
  }
  if (type != kCGEventKeyDown || event == nullptr) return event;
  if (CGEventGetIntegerValueField(event, kCGEventSourceUserData) == OWN_EVENT_TAG) return event;
  try {
    hand_on(context.sink, event);
  } catch (...) {
    // A fault in the pipeline must never travel into the system's event path.
  }
  return event;
}

// Performed on the tap thread when `stop` signals the wake source.
void stop_current_loop(void*) { CFRunLoopStop(CFRunLoopGetCurrent()); }

}  // namespace

TapKeyboardSource::RunResult TapKeyboardSource::run(live::KeySink& sink,
                                                    const std::function<void()>& ready) {
  util::set_thread_name("imlovar-keys");
  TapContext context{sink};
  const TapPort port(CGEventTapCreate(kCGHIDEventTap, kCGHeadInsertEventTap,
                                      kCGEventTapOptionListenOnly, CGEventMaskBit(kCGEventKeyDown),
                                      on_tap_event, &context));
  if (!port) return RunResult::NoTap;
  context.port = port.get();

  const CfPtr<CFRunLoopSourceRef> tap_source(
      CFMachPortCreateRunLoopSource(kCFAllocatorDefault, port.get(), 0));
  // A stop before the loop runs would be lost on CFRunLoopStop alone; a signalled source is not:
  // the loop performs it on its first pass.
  CFRunLoopSourceContext wake_context{};
  wake_context.perform = stop_current_loop;
  const CfPtr<CFRunLoopSourceRef> wake(
      CFRunLoopSourceCreate(kCFAllocatorDefault, 0, &wake_context));
  if (!tap_source || !wake) return RunResult::NoRunLoop;

  CFRunLoopRef loop = CFRunLoopGetCurrent();
  CFRunLoopAddSource(loop, tap_source.get(), kCFRunLoopCommonModes);
  CFRunLoopAddSource(loop, wake.get(), kCFRunLoopCommonModes);
  CGEventTapEnable(port.get(), true);

  bool stopping = false;
  {
    const std::lock_guard lock(mutex_);
    stopping = stopping_;
    loop_ = retained(loop);
    wake_ = retained(wake.get());
  }
  ready();
  if (!stopping) CFRunLoopRun();
  {
    const std::lock_guard lock(mutex_);
    loop_.reset();
    wake_.reset();
  }
  CFRunLoopSourceInvalidate(wake.get());
  return RunResult::Stopped;
}  // the tap's source leaves the loop with the port, which is invalidated and released last

void TapKeyboardSource::stop() {
  const std::lock_guard lock(mutex_);
  stopping_ = true;
  if (wake_) {
    CFRunLoopSourceSignal(wake_.get());
    CFRunLoopWakeUp(loop_.get());
  }
}

}  // namespace imlovar::platform::macos
