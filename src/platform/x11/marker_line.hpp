// The meeting point of the poster and the keyboard source: the poster puts a numbered marker
// request into the recorded stream and waits until the source has read up to it, so every key
// the server handled before the marker has reached the live pipeline by then. In turn the
// source, once it has read a marker, leaves the stream alone until the poster says the burst
// is over: the server hands the burst's events over one at a time, and reading them as they come
// would wake the tap thread for each while it competes with the server for the processor.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

#include <xcb/xcb.h>

namespace imlovar::platform::x11 {

class MarkerLine {
 public:
  static constexpr std::chrono::milliseconds DEFAULT_PATIENCE{50};

  explicit MarkerLine(std::chrono::milliseconds patience = DEFAULT_PATIENCE) : patience_(patience) {}

  // Poster: the number of the next marker, absent when no source reads the stream (then there
  // is nothing to wait for).
  std::optional<std::uint32_t> next_marker();
  // Poster: true once the source has read `marker`; false when it has not within the patience
  // or stopped reading meanwhile.
  bool wait_until_read(std::uint32_t marker);

  // Source: it reads the stream from now on, or no longer.
  void start_reading();
  void stop_reading();
  // Source, on the tap thread: a marker of ours went by. Never blocks for long.
  void marker_read(std::uint32_t marker);

  // Poster: the burst that began with `marker` is over, the server has handled all of it (or it
  // was dropped).
  void burst_finished(std::uint32_t marker);
  // Source, on the tap thread: waits while the burst of the last marker read is still going out,
  // at most for the patience; at once when there is none or the source is being stopped.
  void wait_for_burst_end();
  // Source, from any thread: ends a wait for a burst, and every later one until the source
  // starts reading again.
  void stop_waiting_for_bursts();

 private:
  // Numbers wrap; a marker counts as read when the last one read is not before it.
  static bool not_before(std::uint32_t read, std::uint32_t marker) {
    return static_cast<std::int32_t>(read - marker) >= 0;
  }

  const std::chrono::milliseconds patience_;
  std::mutex mutex_;
  std::condition_variable read_;
  std::condition_variable finished_;
  bool reading_ = false;
  bool stopping_ = false;
  std::uint64_t session_ = 0;  // one per start_reading, so a stopped source fails its waiters
  std::uint32_t sent_ = 0;
  std::uint32_t last_read_ = 0;
  std::uint32_t last_finished_ = 0;
};

// Puts marker `number` into the connection's request stream: a core NoOperation carrying it.
void send_marker(xcb_connection_t* connection, std::uint32_t number);

}  // namespace imlovar::platform::x11
