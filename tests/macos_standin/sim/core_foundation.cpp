// Simulated Core Foundation: reference counting, per-thread run loops and their sources.
//
// Run loops follow Apple's documented behaviour, taking the stricter reading where it is vague:
// CFRunLoopRun returns at once when the loop has no source; CFRunLoopStop and CFRunLoopWakeUp
// only act on a loop that is running (a stop sent before CFRunLoopRun is lost); a signalled
// version 0 source is performed on the loop's next pass, which a sleeping loop only makes once it
// is woken (CFRunLoopWakeUp, a stop, or a message on one of its mach ports).
#include <CoreFoundation/CoreFoundation.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "sim/world.hpp"

namespace imlovar::standin::detail {

World& world() {
  static World* instance = new World();  // never destroyed: threads may outlive static teardown
  return *instance;
}

void Graveyard::bury() {
  for (Object* object : dead_) delete object;
  dead_.clear();
}

void fail(const char* call, const char* what) {
  std::fprintf(stderr, "macOS stand-in: %s called with %s\n", call, what);
  std::abort();
}

Object* object_of(const void* ref, const char* call) {
  if (ref == nullptr) fail(call, "NULL");
  const auto* object = static_cast<const Object*>(ref);
  if (!world().live.contains(object)) fail(call, "a released or unknown object");
  return const_cast<Object*>(object);
}

void retain(Object* object) { ++object->references; }

void release(Object* object, Graveyard& dead) {
  if (--object->references > 0) return;
  world().live.erase(object);
  object->unlink(dead);
  dead.add(object);
}

void RunLoop::unlink(Graveyard& dead) {
  for (Source* source : sources) {
    source->loop = nullptr;
    release(source, dead);
  }
  sources.clear();
}

Source::~Source() {
  if (context.release != nullptr) context.release(context.info);
}

void Source::unlink(Graveyard& dead) {
  if (port != nullptr) {
    port->source = nullptr;
    release(port, dead);
  }
}

void invalidate(Source* source, Graveyard& dead) {
  if (!source->valid) return;
  source->valid = false;
  source->signalled = false;
  if (RunLoop* loop = source->loop) {
    source->loop = nullptr;
    std::erase(loop->sources, source);
    release(source, dead);
  }
  world().changed.notify_all();
}

namespace {

// The calling thread's run loop, created on first use and released when the thread ends.
struct ThreadLoop {
  RunLoop* loop = nullptr;
  ~ThreadLoop() {
    if (loop != nullptr) CFRelease(ref_of<CFRunLoopRef>(loop));
  }
};
thread_local ThreadLoop current;

RunLoop* current_loop() {
  if (current.loop == nullptr) current.loop = create<RunLoop>();
  return current.loop;
}

Port* port_with_deliveries(const RunLoop* loop) {
  for (Source* source : loop->sources) {
    if (source->port != nullptr && source->port->valid && !source->port->queue.empty()) {
      return source->port;
    }
  }
  return nullptr;
}

void check_mode(CFRunLoopMode mode, const char* call) {
  if (mode != kCFRunLoopCommonModes) fail(call, "a mode the simulator does not know");
}

// Performs every version 0 source signalled so far.
void perform_signalled(RunLoop* loop, std::unique_lock<std::mutex>& lock) {
  std::vector<Source*> ready;
  for (Source* source : loop->sources) {
    if (source->port == nullptr && source->signalled) {
      source->signalled = false;
      retain(source);
      ready.push_back(source);
    }
  }
  for (Source* source : ready) {
    const auto perform = source->valid ? source->context.perform : nullptr;
    void* info = source->context.info;
    lock.unlock();
    if (perform != nullptr) perform(info);
    Graveyard dead;
    lock.lock();
    release(source, dead);
    lock.unlock();
    dead.bury();
    lock.lock();
  }
}

// Hands one queued event to a tap's callback.
void deliver_one(Port* port, std::unique_lock<std::mutex>& lock) {
  const Delivery delivery = port->queue.front();
  port->queue.pop_front();
  ++port->in_callback;
  retain(port);
  const auto callback = port->callback;
  void* user_info = port->user_info;
  lock.unlock();
  callback(ref_of<CGEventTapProxy>(port), delivery.type, ref_of<CGEventRef>(delivery.event),
           user_info);
  Graveyard dead;
  lock.lock();
  --port->in_callback;
  if (delivery.event != nullptr) release(delivery.event, dead);
  release(port, dead);
  world().changed.notify_all();
  lock.unlock();
  dead.bury();
  lock.lock();
}

const char COMMON_MODES[] = "kCFRunLoopCommonModes";

}  // namespace
}  // namespace imlovar::standin::detail

using namespace imlovar::standin::detail;

extern "C" {

const CFAllocatorRef kCFAllocatorDefault = nullptr;
const CFRunLoopMode kCFRunLoopCommonModes = reinterpret_cast<CFStringRef>(COMMON_MODES);

CFTypeRef CFRetain(CFTypeRef cf) {
  const std::lock_guard lock(world().mutex);
  retain(object_of(cf, "CFRetain"));
  return cf;
}

void CFRelease(CFTypeRef cf) {
  Graveyard dead;
  const std::lock_guard lock(world().mutex);
  release(object_of(cf, "CFRelease"), dead);
}

CFRunLoopRef CFRunLoopGetCurrent(void) {
  const std::lock_guard lock(world().mutex);
  return ref_of<CFRunLoopRef>(current_loop());
}

void CFRunLoopRun(void) {
  auto& w = world();
  std::unique_lock lock(w.mutex);
  RunLoop* loop = current_loop();
  if (loop->sources.empty()) return;  // nothing could ever wake it
  loop->stops.push_back(false);
  const std::size_t activation = loop->stops.size() - 1;
  while (true) {
    perform_signalled(loop, lock);
    if (loop->stops[activation] || loop->sources.empty()) break;
    if (Port* port = port_with_deliveries(loop)) {
      deliver_one(port, lock);
      continue;
    }
    if (loop->woken) {
      loop->woken = false;
      continue;
    }
    loop->waiting = true;
    w.changed.notify_all();
    w.changed.wait(lock, [&] {
      return loop->woken || loop->stops[activation] || loop->sources.empty() ||
             port_with_deliveries(loop) != nullptr;
    });
    loop->waiting = false;
  }
  loop->stops.pop_back();
  loop->woken = false;
  w.changed.notify_all();
}

void CFRunLoopStop(CFRunLoopRef rl) {
  const std::lock_guard lock(world().mutex);
  auto* loop = as<RunLoop>(rl, "CFRunLoopStop");
  if (loop->stops.empty()) return;  // not running: nothing to stop, and nothing is remembered
  loop->stops.back() = true;
  loop->woken = true;
  world().changed.notify_all();
}

void CFRunLoopWakeUp(CFRunLoopRef rl) {
  const std::lock_guard lock(world().mutex);
  auto* loop = as<RunLoop>(rl, "CFRunLoopWakeUp");
  if (loop->stops.empty()) return;  // a loop that is not running ignores wake-ups
  loop->woken = true;
  world().changed.notify_all();
}

void CFRunLoopAddSource(CFRunLoopRef rl, CFRunLoopSourceRef source, CFRunLoopMode mode) {
  const std::lock_guard lock(world().mutex);
  check_mode(mode, "CFRunLoopAddSource");
  auto* loop = as<RunLoop>(rl, "CFRunLoopAddSource");
  auto* added = as<Source>(source, "CFRunLoopAddSource");
  if (!added->valid || added->loop == loop) return;
  if (added->loop != nullptr) fail("CFRunLoopAddSource", "a source of another run loop");
  retain(added);
  added->loop = loop;
  loop->sources.push_back(added);
  world().changed.notify_all();
}

CFRunLoopSourceRef CFRunLoopSourceCreate(CFAllocatorRef, CFIndex, CFRunLoopSourceContext* context) {
  if (context == nullptr || context->version != 0)
    fail("CFRunLoopSourceCreate", "no version 0 context");
  {
    const std::lock_guard lock(world().mutex);
    if (world().failures.source_creation) return nullptr;
  }
  CFRunLoopSourceContext copy = *context;
  if (copy.retain != nullptr) copy.info = const_cast<void*>(copy.retain(copy.info));
  const std::lock_guard lock(world().mutex);
  auto* source = create<Source>();
  source->context = copy;
  return ref_of<CFRunLoopSourceRef>(source);
}

void CFRunLoopSourceSignal(CFRunLoopSourceRef source) {
  const std::lock_guard lock(world().mutex);
  auto* signalled = as<Source>(source, "CFRunLoopSourceSignal");
  // Marked only: the loop notices on its next pass, which a sleeping loop makes once woken.
  if (signalled->valid) signalled->signalled = true;
}

void CFRunLoopSourceInvalidate(CFRunLoopSourceRef source) {
  Graveyard dead;
  const std::lock_guard lock(world().mutex);
  invalidate(as<Source>(source, "CFRunLoopSourceInvalidate"), dead);
}

CFRunLoopSourceRef CFMachPortCreateRunLoopSource(CFAllocatorRef, CFMachPortRef port, CFIndex) {
  const std::lock_guard lock(world().mutex);
  auto* tap = as<Port>(port, "CFMachPortCreateRunLoopSource");
  if (world().failures.port_source_creation || !tap->valid) return nullptr;
  if (tap->source != nullptr) {
    retain(tap->source);
    return ref_of<CFRunLoopSourceRef>(tap->source);
  }
  auto* source = create<Source>();
  retain(tap);
  source->port = tap;
  tap->source = source;
  return ref_of<CFRunLoopSourceRef>(source);
}

void CFMachPortInvalidate(CFMachPortRef port) {
  Graveyard dead;
  const std::lock_guard lock(world().mutex);
  auto* tap = as<Port>(port, "CFMachPortInvalidate");
  if (!tap->valid) return;
  tap->valid = false;
  std::erase(world().taps, tap);
  drop_queue(tap, dead);
  if (tap->source != nullptr) invalidate(tap->source, dead);
}

}  // extern "C"
