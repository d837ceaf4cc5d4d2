// The event poster on X11: XTEST key events on a connection of its own.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include <xcb/xcb.h>

#include "live/platform.hpp"
#include "platform/x11/key_positions.hpp"
#include "platform/x11/marker_line.hpp"
#include "platform/x11/spare_keys.hpp"
#include "platform/x11/x11_handles.hpp"

namespace imlovar::platform::x11 {

class XtestBatch;

class XtestPoster final : public live::EventPoster {
 public:
  // With `markers`, every batch first waits until the keyboard source has read every key the
  // server handled before the batch took hold.
  explicit XtestPoster(std::shared_ptr<MarkerLine> markers = nullptr);
  ~XtestPoster() override;

  // Null when there is no display with XTEST and XKB, or its keymap cannot be read.
  std::unique_ptr<live::EventBatch> open() override;
  // Unbinds the spare keycodes and lets go of the display.
  void close() override;

  // The resource-id base of the connection the events go out on; the keyboard source knows our
  // own events by it. Absent without a connection.
  std::optional<std::uint32_t> client_base() const;

 private:
  friend class XtestBatch;

  bool connect();
  void follow_keymap_changes();
  void reread_spares();
  bool reload_keymap();
  // A spare keycode typing `keysym`, bound to it unless it already is; absent when none is free.
  std::optional<KeyPosition> spare_for(xkb_keysym_t keysym);

  static constexpr std::chrono::milliseconds BURST_SETTLE_TIME{300};

  std::shared_ptr<MarkerLine> markers_;
  std::mutex mutex_;  // one batch at a time on the connection
  std::chrono::steady_clock::time_point last_burst_end_;  // guarded by the mutex
  DisplayPtr display_;
  xcb_connection_t* xcb_ = nullptr;
  int xkb_event_base_ = 0;
  XkbContextPtr context_;
  XkbKeymapPtr keymap_;
  KeyPositions positions_;
  SpareKeys spares_;
};

}  // namespace imlovar::platform::x11
