#include "platform/x11/keyboard_source.hpp"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>

#include <span>

#include <X11/XKBlib.h>
#include <X11/Xlib-xcb.h>
#include <X11/extensions/record.h>
#include <xkbcommon/xkbcommon-x11.h>

#include "platform/x11/key_translator.hpp"
#include "platform/x11/record_stream.hpp"

namespace imlovar::platform::x11 {
namespace {

struct InterceptFree {
  void operator()(XRecordInterceptData* data) const { XRecordFreeData(data); }
};

// A record context: created on the control connection, disabled and freed there.
class RecordContext {
 public:
  RecordContext(Display* control, XRecordContext context) : control_(control), context_(context) {}
  RecordContext(const RecordContext&) = delete;
  RecordContext& operator=(const RecordContext&) = delete;
  ~RecordContext() {
    XRecordDisableContext(control_, context_);
    XRecordFreeContext(control_, context_);
    XSync(control_, False);
  }
  XRecordContext get() const { return context_; }

 private:
  Display* control_;
  XRecordContext context_;
};

// Everything the record callback touches; lives on the tap thread's stack.
struct Session {
  live::KeySink& sink;
  KeyTranslator translator;
  OwnEventMatcher matcher;
  std::uint8_t xtest_opcode;
  std::uint32_t own_client;
  MarkerLine* markers;
  bool started = false;

  ~Session() {
    if (started && markers) markers->stop_reading();
  }

  void on_intercept(const XRecordInterceptData& data) {
    switch (data.category) {
      case XRecordStartOfData:
        started = true;
        if (markers) markers->start_reading();
        return;
      case XRecordFromClient:
      case XRecordFromServer:
        break;
      default:
        return;
    }
    const std::span bytes(static_cast<const std::uint8_t*>(data.data), std::size_t{data.data_len} * 4);
    const RecordedItem item =
        parse_recorded(data.category == XRecordFromClient, static_cast<std::uint32_t>(data.id_base), bytes,
                       data.client_swapped != 0, xtest_opcode);
    if (const auto* request = std::get_if<FakeKeyRequest>(&item)) {
      matcher.on_request(*request);
    } else if (const auto* change = std::get_if<KeymapChange>(&item)) {
      translator.apply(*change);
    } else if (const auto* key = std::get_if<DeviceKey>(&item)) {
      on_device_key(*key);
    } else if (const auto* marker = std::get_if<Marker>(&item)) {
      if (markers && marker->client == own_client) markers->marker_read(marker->number);
    }
  }

  void on_device_key(const DeviceKey& key) {
    const bool own = matcher.on_device_key(key);
    if (key.type != KEY_PRESS) return;
    const auto translation = translator.translate(key.keycode, key.state);
    // Modifier changes are not key presses to the live pipeline: Shift held for a capital or
    // for "!" must not end the word being typed.
    if (translation.modifier) return;
    live::KeyEvent event;
    event.key_code = translation.key_code;
    event.command = (key.state & (Mod1Mask | Mod4Mask)) != 0;
    event.control = (key.state & ControlMask) != 0;
    event.text = translation.text;
    event.own = own;
    sink.on_key(event);
  }
};

void on_recorded(XPointer closure, XRecordInterceptData* raw) {
  const std::unique_ptr<XRecordInterceptData, InterceptFree> data(raw);
  reinterpret_cast<Session*>(closure)->on_intercept(*data);
}

struct KeymapEvents {
  bool new_keyboard = false;
  bool map_changed = false;
};

KeymapEvents drain_keymap_events(Display* control, int xkb_event_base) {
  KeymapEvents seen;
  while (XPending(control) > 0) {
    XEvent event;
    XNextEvent(control, &event);
    if (event.type != xkb_event_base) continue;
    const auto& xkb = reinterpret_cast<const XkbEvent&>(event);
    if (xkb.any.xkb_type == XkbNewKeyboardNotify) seen.new_keyboard = true;
    if (xkb.any.xkb_type == XkbMapNotify) seen.map_changed = true;
  }
  return seen;
}

bool wait_readable(std::span<pollfd> fds) {
  for (auto& fd : fds) fd.revents = 0;
  while (poll(fds.data(), fds.size(), -1) < 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

}  // namespace

RecordKeyboardSource::RecordKeyboardSource(std::uint32_t own_client, std::shared_ptr<MarkerLine> markers)
    : own_client_(own_client), markers_(std::move(markers)), wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

void RecordKeyboardSource::stop() {
  if (wake_) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = write(wake_.get(), &one, sizeof one);
  }
}

live::KeyboardSource::RunResult RecordKeyboardSource::run(live::KeySink& sink, const std::function<void()>& ready) {
  if (!wake_) return RunResult::NoTap;
  pthread_setname_np(pthread_self(), "imlovar-keys");  // so that profilers can tell the tap thread
  const DisplayPtr control = open_display();
  if (!control) return RunResult::NoTap;
  int record_major = 0, record_minor = 0;
  if (!XRecordQueryVersion(control.get(), &record_major, &record_minor)) return RunResult::NoTap;
  int xtest_opcode = 0, unused_event = 0, unused_error = 0;
  if (!XQueryExtension(control.get(), "XTEST", &xtest_opcode, &unused_event, &unused_error)) return RunResult::NoTap;
  int xkb_opcode = 0, xkb_event_base = 0, xkb_error_base = 0, xkb_major = XkbMajorVersion, xkb_minor = XkbMinorVersion;
  if (!XkbQueryExtension(control.get(), &xkb_opcode, &xkb_event_base, &xkb_error_base, &xkb_major, &xkb_minor)) {
    return RunResult::NoTap;
  }
  xcb_connection_t* const keymap_connection = XGetXCBConnection(control.get());
  if (!xkb_x11_setup_xkb_extension(keymap_connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                   XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr)) {
    return RunResult::NoTap;
  }
  const unsigned keymap_events = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
  XkbSelectEvents(control.get(), XkbUseCoreKbd, keymap_events, keymap_events);
  Session session{sink,        KeyTranslator{}, OwnEventMatcher{own_client_}, static_cast<std::uint8_t>(xtest_opcode),
                  own_client_, markers_.get()};  // stops reading markers when it goes
  if (!session.translator.load(keymap_connection)) return RunResult::NoTap;

  const DisplayPtr data = open_display();
  if (!data) return RunResult::NoTap;
  const XFreePtr<XRecordRange> range(XRecordAllocRange());
  const XFreePtr<XRecordRange> marker_range(XRecordAllocRange());
  if (!range || !marker_range) return RunResult::NoTap;
  range->device_events = {KeyPress, KeyRelease};
  range->core_requests = {CHANGE_KEYBOARD_MAPPING, CHANGE_KEYBOARD_MAPPING};
  range->ext_requests.ext_major = {static_cast<unsigned char>(xtest_opcode), static_cast<unsigned char>(xtest_opcode)};
  range->ext_requests.ext_minor = {XTEST_FAKE_INPUT, XTEST_FAKE_INPUT};
  marker_range->core_requests = {NO_OPERATION, NO_OPERATION};
  XRecordClientSpec clients = XRecordAllClients;
  XRecordRange* ranges[] = {range.get(), marker_range.get()};
  const XRecordContext raw_context = XRecordCreateContext(control.get(), 0, &clients, 1, ranges, 2);
  if (raw_context == 0) return RunResult::NoTap;
  XSync(control.get(), False);
  const RecordContext context(control.get(), raw_context);

  if (!XRecordEnableContextAsync(data.get(), context.get(), on_recorded, reinterpret_cast<XPointer>(&session))) {
    return RunResult::NoRunLoop;
  }
  XFlush(data.get());

  pollfd fds[] = {{ConnectionNumber(data.get()), POLLIN, 0},
                  {ConnectionNumber(control.get()), POLLIN, 0},
                  {wake_.get(), POLLIN, 0}};
  bool reported = false;
  bool stopped = false;
  // The control connection is read when it has data, and again after each keymap load: events
  // that come in during the load's round trips wait in XCB's queue, not on the socket.
  bool check_control = true;
  while (!stopped) {
    // A new layout usually comes before the keys typed with it: take it first.
    check_control = check_control || fds[1].revents != 0;
    while (check_control) {
      const KeymapEvents keymap = drain_keymap_events(control.get(), xkb_event_base);
      if (keymap.new_keyboard) session.translator.forget_changes();
      check_control = keymap.new_keyboard || keymap.map_changed;
      if (check_control) session.translator.load(keymap_connection);
    }
    XRecordProcessReplies(data.get());
    if (session.started && !reported) {
      reported = true;
      ready();
    }
    if (!wait_readable(fds)) break;
    stopped = fds[2].revents != 0;
    if ((fds[0].revents | fds[1].revents) & (POLLERR | POLLHUP | POLLNVAL)) break;
  }
  std::uint64_t count = 0;
  [[maybe_unused]] const auto drained = read(wake_.get(), &count, sizeof count);
  return stopped || reported ? RunResult::Stopped : RunResult::NoRunLoop;
}

}  // namespace imlovar::platform::x11
