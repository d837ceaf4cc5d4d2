#include "support/key_recorder.hpp"

#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <span>

#include <X11/Xlib.h>
#include <X11/extensions/record.h>

#include "platform/x11/record_stream.hpp"
#include "platform/x11/x11_handles.hpp"

namespace imlovar::e2e {
namespace {

using platform::x11::DeviceKey;
using platform::x11::FakeKeyRequest;

struct Session {
  platform::x11::RequestMatcher matcher;
  std::uint8_t xtest = 0;
  bool started = false;
  std::vector<RecordedEvent> seen;
};

void on_recorded(XPointer closure, XRecordInterceptData* data) {
  auto& session = *reinterpret_cast<Session*>(closure);
  const auto now = std::chrono::steady_clock::now();
  if (data->category == XRecordStartOfData) session.started = true;
  if (data->category == XRecordFromClient || data->category == XRecordFromServer) {
    const std::span bytes(static_cast<const std::uint8_t*>(data->data), std::size_t{data->data_len} * 4);
    const auto item = platform::x11::parse_recorded(data->category == XRecordFromClient,
                                                    static_cast<std::uint32_t>(data->id_base), bytes, false,
                                                    session.xtest);
    if (const auto* request = std::get_if<FakeKeyRequest>(&item)) session.matcher.on_request(*request);
    if (const auto* key = std::get_if<DeviceKey>(&item)) {
      const auto client = session.matcher.on_device_key(*key);
      session.seen.push_back({now, client.value_or(0), key->type == platform::x11::KEY_PRESS, key->keycode});
    }
  }
  XRecordFreeData(data);
}

}  // namespace

KeyRecorder::KeyRecorder() : wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  thread_ = std::thread([this] { run(); });
  while (!ready_ && !ended_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

KeyRecorder::~KeyRecorder() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const auto written = write(wake_, &one, sizeof one);
  thread_.join();
  close(wake_);
}

std::vector<RecordedEvent> KeyRecorder::events() {
  const std::lock_guard lock(mutex_);
  return events_;
}

void KeyRecorder::clear() {
  const std::lock_guard lock(mutex_);
  events_.clear();
}

void KeyRecorder::run() {
  using platform::x11::open_display;
  // The recorder is the measuring instrument: at real-time priority (where the system allows it)
  // its own waits for a CPU stay out of the times it takes; it does little work per event.
  sched_param priority{};
  priority.sched_priority = 1;
  (void)pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority);
  const auto control = open_display();
  const auto data = open_display();
  int xtest = 0, event_base = 0, error_base = 0;
  if (!control || !data || !XQueryExtension(control.get(), "XTEST", &xtest, &event_base, &error_base)) {
    ended_ = true;
    return;
  }
  XRecordRange* range = XRecordAllocRange();
  range->device_events = {KeyPress, KeyRelease};
  range->ext_requests.ext_major = {static_cast<unsigned char>(xtest), static_cast<unsigned char>(xtest)};
  range->ext_requests.ext_minor = {platform::x11::XTEST_FAKE_INPUT, platform::x11::XTEST_FAKE_INPUT};
  XRecordClientSpec clients = XRecordAllClients;
  const XRecordContext context = XRecordCreateContext(control.get(), 0, &clients, 1, &range, 1);
  XFree(range);
  XSync(control.get(), False);
  Session session;
  session.xtest = static_cast<std::uint8_t>(xtest);
  XRecordEnableContextAsync(data.get(), context, on_recorded, reinterpret_cast<XPointer>(&session));
  XFlush(data.get());
  pollfd fds[] = {{ConnectionNumber(data.get()), POLLIN, 0}, {wake_, POLLIN, 0}};
  while (true) {
    XRecordProcessReplies(data.get());
    if (session.started) ready_ = true;
    if (!session.seen.empty()) {
      const std::lock_guard lock(mutex_);
      events_.insert(events_.end(), session.seen.begin(), session.seen.end());
      session.seen.clear();
    }
    if (poll(fds, 2, -1) < 0 && errno != EINTR) break;
    if (fds[1].revents) break;
  }
  XRecordDisableContext(control.get(), context);
  XRecordFreeContext(control.get(), context);
  XSync(control.get(), False);
  ended_ = true;
}

}  // namespace imlovar::e2e
