#include "platform/x11/keyboard_source.hpp"

#include <sys/epoll.h>
#include <sys/eventfd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <span>

#include <X11/XKBlib.h>
#include <X11/Xlib-xcb.h>
#include <X11/extensions/record.h>
#include <xcb/record.h>
#include <xcb/xcbext.h>
#include <xkbcommon/xkbcommon-x11.h>

#include "platform/x11/key_translator.hpp"
#include "platform/x11/record_stream.hpp"
#include "util/thread_name.hpp"

namespace imlovar::platform::x11 {
namespace {

// Reply categories of an enabled record context.
constexpr std::uint8_t FROM_SERVER = 0;
constexpr std::uint8_t FROM_CLIENT = 1;
constexpr std::uint8_t START_OF_DATA = 4;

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
  bool marker_seen = false;  // one of our bursts has begun since the source last waited for one
  // Keys reported so far, and for each keycode the number of the last key reported on it since
  // its binding last changed (0: none).
  std::uint64_t reported = 0;
  std::array<std::uint64_t, 256> reported_since_change{};

  ~Session() {
    if (started && markers) markers->stop_reading();
  }

  // One reply of the record stream: several protocol elements of one client and category.
  void on_reply(const xcb_record_enable_context_reply_t& reply) {
    switch (reply.category) {
      case START_OF_DATA:
        started = true;
        if (markers) markers->start_reading();
        return;
      case FROM_CLIENT:
      case FROM_SERVER:
        break;
      default:
        return;
    }
    const bool from_client = reply.category == FROM_CLIENT;
    const bool swapped = reply.client_swapped != 0;
    const std::span<const std::uint8_t> data(xcb_record_enable_context_data(&reply),
                                             static_cast<std::size_t>(xcb_record_enable_context_data_length(&reply)));
    RecordedElements elements(from_client, data, swapped);
    for (auto element = elements.next(); !element.empty(); element = elements.next()) {
      on_element(parse_recorded(from_client, reply.xid_base, element, swapped, xtest_opcode));
    }
  }

  void on_element(const RecordedItem& item) {
    if (const auto* request = std::get_if<FakeKeyRequest>(&item)) {
      matcher.on_request(*request);
    } else if (const auto* change = std::get_if<KeymapChange>(&item)) {
      translator.apply(*change);
      on_keymap_change(*change);
    } else if (const auto* key = std::get_if<DeviceKey>(&item)) {
      on_device_key(*key);
    } else if (const auto* marker = std::get_if<Marker>(&item)) {
      if (markers && marker->client == own_client) {
        markers->marker_read(marker->number);
        marker_seen = true;
      }
    }
  }

  void on_device_key(const DeviceKey& key) {
    // Our own bursts are known by the connection that sent them, and never reach the pipeline.
    const bool own = matcher.on_device_key(key);
    if (own || key.type != KEY_PRESS) return;
    const auto translation = translator.translate(key.keycode, key.state);
    // Modifier changes are not key presses to the live pipeline: Shift held for a capital or
    // for "!" must not end the word being typed.
    if (translation.modifier) return;
    live::KeyEvent event;
    event.key_code = translation.key_code;
    event.command = (key.state & (Mod1Mask | Mod4Mask)) != 0;
    event.control = (key.state & ControlMask) != 0;
    event.text = translation.text;
    reported_since_change[key.keycode] = ++reported;
    sink.on_key(event);
  }

  // Applications look a key up when they handle it, which may be after the server processed it:
  // a key whose keycode is rebound after it was pressed (a tool typing a character the keymap
  // lacks binds a keycode to it for a moment) may reach them as the new binding's character, or
  // as none.
  void on_keymap_change(const KeymapChange& change) {
    for (unsigned keycode = change.first_keycode;
         keycode < std::min(256u, unsigned{change.first_keycode} + change.keycode_count); ++keycode) {
      auto& last = reported_since_change[keycode];
      if (last != 0) sink.on_key_uncertain(static_cast<std::size_t>(reported - last));
      last = 0;
    }
  }
};

// Hands every reply that has arrived to the session, reading the socket only when XCB holds
// none; false once the stream has failed or ended.
bool take_replies(xcb_connection_t* connection, unsigned int sequence, Session& session) {
  while (true) {
    void* raw = nullptr;
    xcb_generic_error_t* error = nullptr;
    if (xcb_poll_for_reply(connection, sequence, &raw, &error) == 0) return xcb_connection_has_error(connection) == 0;
    std::free(error);
    if (raw == nullptr) return false;
    const XcbReplyPtr<void> reply(raw);
    session.on_reply(*static_cast<const xcb_record_enable_context_reply_t*>(raw));
  }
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

// The tap thread's descriptors in one epoll set, registered once: a wake-up costs one call
// that looks at nothing but the ready ones.
class Readiness {
 public:
  enum Source : std::uint32_t { DATA = 1, CONTROL = 2, WAKE = 4, BROKEN = 8 };

  Readiness(int data, int control, int wake) : epoll_(epoll_create1(EPOLL_CLOEXEC)) {
    ok_ = static_cast<bool>(epoll_) && add(data, DATA) && add(control, CONTROL) && add(wake, WAKE);
  }
  bool ok() const { return ok_; }

  // The sources that are ready; BROKEN when a connection failed or the wait itself did.
  std::uint32_t wait() {
    std::array<epoll_event, 3> events{};
    int count = 0;
    while ((count = epoll_wait(epoll_.get(), events.data(), static_cast<int>(events.size()), -1)) < 0) {
      if (errno != EINTR) return BROKEN;
    }
    std::uint32_t ready = 0;
    for (int i = 0; i < count; ++i) {
      const auto& event = events[static_cast<std::size_t>(i)];
      ready |= event.data.u32;
      if ((event.events & (EPOLLERR | EPOLLHUP)) != 0 && event.data.u32 != WAKE) ready |= BROKEN;
    }
    return ready;
  }

 private:
  bool add(int fd, Source source) {
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u32 = source;
    return epoll_ctl(epoll_.get(), EPOLL_CTL_ADD, fd, &event) == 0;
  }

  util::UniqueFd epoll_;
  bool ok_ = false;
};

}  // namespace

RecordKeyboardSource::RecordKeyboardSource(std::uint32_t own_client, std::shared_ptr<MarkerLine> markers)
    : own_client_(own_client), markers_(std::move(markers)), wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

void RecordKeyboardSource::stop() {
  if (markers_) markers_->stop_waiting_for_bursts();
  if (wake_) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = write(wake_.get(), &one, sizeof one);
  }
}

live::KeyboardSource::RunResult RecordKeyboardSource::run(live::KeySink& sink, const std::function<void()>& ready) {
  if (!wake_) return RunResult::NoTap;
  util::set_thread_name("imlovar-keys");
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

  const XcbConnectionPtr data(xcb_connect(nullptr, nullptr));
  if (xcb_connection_has_error(data.get()) != 0) return RunResult::NoTap;
  // Only what the live pipeline needs: key presses (a release changes nothing, and leaving it
  // out halves the wake-ups while typing) and keymap changes from every client; our own XTEST
  // requests and markers from the poster's connection alone.
  const XFreePtr<XRecordRange> keys(XRecordAllocRange());
  const XFreePtr<XRecordRange> fake_keys(XRecordAllocRange());
  const XFreePtr<XRecordRange> markers(XRecordAllocRange());
  if (!keys || !fake_keys || !markers) return RunResult::NoTap;
  keys->device_events = {KeyPress, KeyPress};
  keys->core_requests = {CHANGE_KEYBOARD_MAPPING, CHANGE_KEYBOARD_MAPPING};
  fake_keys->ext_requests.ext_major = {static_cast<unsigned char>(xtest_opcode),
                                       static_cast<unsigned char>(xtest_opcode)};
  fake_keys->ext_requests.ext_minor = {XTEST_FAKE_INPUT, XTEST_FAKE_INPUT};
  fake_keys->core_requests = {CHANGE_KEYBOARD_MAPPING, CHANGE_KEYBOARD_MAPPING};
  markers->core_requests = {NO_OPERATION, NO_OPERATION};
  XRecordClientSpec every_client = XRecordAllClients;
  XRecordRange* every_client_ranges[] = {keys.get()};
  const XRecordContext raw_context = XRecordCreateContext(control.get(), 0, &every_client, 1, every_client_ranges, 1);
  if (raw_context == 0) return RunResult::NoTap;
  if (own_client_ != 0) {
    XRecordClientSpec own = own_client_;
    XRecordRange* own_ranges[] = {fake_keys.get(), markers.get()};
    XRecordRegisterClients(control.get(), raw_context, 0, &own, 1, own_ranges, 2);
  }
  XSync(control.get(), False);
  const RecordContext context(control.get(), raw_context);

  // The recorded stream is read through XCB directly: one read per wake-up, no copy per element.
  const unsigned int stream = xcb_record_enable_context(data.get(), context.get()).sequence;
  if (xcb_flush(data.get()) <= 0) return RunResult::NoRunLoop;

  Readiness readiness(xcb_get_file_descriptor(data.get()), ConnectionNumber(control.get()), wake_.get());
  if (!readiness.ok()) return RunResult::NoRunLoop;
  std::uint32_t readable = 0;
  bool reported = false;
  bool stopped = false;
  // The control connection is read when it has data, and again after each keymap load: events
  // that come in during the load's round trips wait in XCB's queue, not on the socket.
  bool check_control = true;
  while (!stopped) {
    // A new layout usually comes before the keys typed with it: take it first.
    check_control = check_control || (readable & Readiness::CONTROL) != 0;
    while (check_control) {
      const KeymapEvents keymap = drain_keymap_events(control.get(), xkb_event_base);
      if (keymap.new_keyboard) session.translator.forget_changes();
      check_control = keymap.new_keyboard || keymap.map_changed;
      if (check_control) session.translator.load(keymap_connection);
    }
    if (!take_replies(data.get(), stream, session)) break;
    if (session.started && !reported) {
      reported = true;
      ready();
    }
    // Inside one of our bursts the rest of it is read in one go once it has gone out.
    if (session.marker_seen) {
      session.marker_seen = false;
      markers_->wait_for_burst_end();
    }
    readable = readiness.wait();
    stopped = (readable & Readiness::WAKE) != 0;
    if ((readable & Readiness::BROKEN) != 0) break;
  }
  std::uint64_t count = 0;
  [[maybe_unused]] const auto drained = read(wake_.get(), &count, sizeof count);
  return stopped || reported ? RunResult::Stopped : RunResult::NoRunLoop;
}

}  // namespace imlovar::platform::x11
