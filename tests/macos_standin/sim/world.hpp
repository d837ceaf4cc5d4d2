// The simulator's shared state. One lock guards all of it; callbacks into the code under test
// (tap callbacks, source performs, context release) always run with the lock released.
#pragma once

#include <CoreGraphics/CoreGraphics.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "sim/simulator.hpp"

namespace imlovar::standin::detail {

struct Object;

// Objects whose last reference went while the lock was held; deleted by `bury` once it is not.
class Graveyard {
 public:
  Graveyard() = default;
  Graveyard(const Graveyard&) = delete;
  Graveyard& operator=(const Graveyard&) = delete;
  ~Graveyard() { bury(); }
  void add(Object* object) { dead_.push_back(object); }
  void bury();

 private:
  std::vector<Object*> dead_;
};

struct Object {
  virtual ~Object() = default;
  // Under the lock, when the last reference goes: drop links, release what it holds.
  virtual void unlink(Graveyard&) {}
  long references = 1;
};

struct Source;

struct RunLoop final : Object {
  void unlink(Graveyard& dead) override;
  std::vector<Source*> sources;  // retained
  std::vector<bool> stops;       // one entry per CFRunLoopRun activation, innermost last
  bool woken = false;
  bool waiting = false;
};

struct Port;

struct Source final : Object {
  ~Source() override;
  void unlink(Graveyard& dead) override;
  CFRunLoopSourceContext context{};  // a version 0 source
  Port* port = nullptr;              // a mach-port source: retained
  RunLoop* loop = nullptr;           // the loop it was added to, which retains it
  bool signalled = false;
  bool valid = true;
};

struct Event final : Object {
  CGEventType type{};
  std::map<std::uint32_t, std::int64_t> fields;
  CGEventFlags flags{};
  std::optional<std::u16string> text;
  std::optional<CGEventSourceStateID> source_state;
};

struct EventSource final : Object {
  CGEventSourceStateID state{};
};

struct Delivery {
  CGEventType type;
  Event* event;  // retained; null for a disabled notice
};

struct Port final : Object {  // an event tap's mach port
  void unlink(Graveyard& dead) override;
  TapInfo info{};
  CGEventTapCallBack callback = nullptr;
  void* user_info = nullptr;
  bool valid = true;
  Source* source = nullptr;  // its run-loop source (which retains the port)
  std::deque<Delivery> queue;
  int in_callback = 0;
};

struct String final : Object {
  std::string utf8;
};

struct Array final : Object {
  void unlink(Graveyard& dead) override;
  std::vector<Object*> values;  // retained
};

struct World {
  std::mutex mutex;
  std::condition_variable changed;
  std::unordered_set<const Object*> live;
  std::vector<Port*> taps;  // valid taps, oldest first
  Failures failures;
  int keyboard_events_made = 0;
  bool trusted = true;
  bool secure_input = false;
  std::optional<std::string> front_app = "com.apple.TextEdit";
  int front_app_queries = 0;
  std::vector<std::string> opened_urls;
  std::vector<PostedEvent> posted;
  std::u32string focused_text;
  std::vector<std::string> preferred_languages{"en-US"};
};

World& world();

// Everything below runs under the lock.
[[noreturn]] void fail(const char* call, const char* what);
template <class T>
T* create() {
  auto* object = new T();
  world().live.insert(object);
  return object;
}
Object* object_of(const void* ref, const char* call);
template <class T>
T* as(const void* ref, const char* call) {
  auto* object = dynamic_cast<T*>(object_of(ref, call));
  if (object == nullptr) fail(call, "an object of another type");
  return object;
}
void retain(Object* object);
void release(Object* object, Graveyard& dead);
void invalidate(Source* source, Graveyard& dead);
void drop_queue(Port* port, Graveyard& dead);
// An event entering the event system at `location`: to the taps, then the focused field.
void deliver(Event* event, CGEventTapLocation location, Graveyard& dead);

template <class Ref>
Ref ref_of(Object* object) {
  return reinterpret_cast<Ref>(object);
}

}  // namespace imlovar::standin::detail
