#include "platform/x11/marker_line.hpp"

#include <sys/uio.h>

#include <xcb/xcbext.h>

#include "platform/x11/record_stream.hpp"

namespace imlovar::platform::x11 {

std::optional<std::uint32_t> MarkerLine::next_marker() {
  const std::lock_guard lock(mutex_);
  if (!reading_) return std::nullopt;
  return ++sent_;
}

bool MarkerLine::wait_until_read(std::uint32_t marker) {
  std::unique_lock lock(mutex_);
  const auto session = session_;
  const bool read = read_.wait_for(lock, patience_, [&] {
    return !reading_ || session_ != session || not_before(last_read_, marker);
  });
  return read && reading_ && session_ == session && not_before(last_read_, marker);
}

void MarkerLine::start_reading() {
  {
    const std::lock_guard lock(mutex_);
    reading_ = true;
    stopping_ = false;
    ++session_;
  }
  read_.notify_all();
}

void MarkerLine::stop_reading() {
  {
    const std::lock_guard lock(mutex_);
    reading_ = false;
  }
  read_.notify_all();
}

void MarkerLine::marker_read(std::uint32_t marker) {
  {
    const std::lock_guard lock(mutex_);
    if (!not_before(last_read_, marker)) last_read_ = marker;
  }
  read_.notify_all();
}

void MarkerLine::burst_finished(std::uint32_t marker) {
  {
    const std::lock_guard lock(mutex_);
    if (!not_before(last_finished_, marker)) last_finished_ = marker;
  }
  finished_.notify_all();
}

void MarkerLine::wait_for_burst_end() {
  std::unique_lock lock(mutex_);
  finished_.wait_for(lock, patience_, [&] { return stopping_ || not_before(last_finished_, last_read_); });
}

void MarkerLine::stop_waiting_for_bursts() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  finished_.notify_all();
}

void send_marker(xcb_connection_t* connection, std::uint32_t number) {
  struct {
    std::uint8_t opcode = NO_OPERATION;
    std::uint8_t pad = 0;
    std::uint16_t length = 0;  // filled in by XCB
    std::uint32_t number = 0;
  } request;
  request.number = number;
  static const xcb_protocol_request_t protocol = {1, nullptr, NO_OPERATION, 1};
  iovec parts[3] = {};  // XCB uses the two entries before the ones it is given
  parts[2] = {&request, sizeof request};
  xcb_send_request(connection, 0, parts + 2, &protocol);
}

}  // namespace imlovar::platform::x11
