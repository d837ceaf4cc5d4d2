#include "live/live_mode.hpp"

#include <utility>

#include "live/platform.hpp"

namespace imlovar::live {

bool LiveMode::is_enabled() const {
  const std::lock_guard lock(mutex_);
  return tap_.has_value();
}

bool LiveMode::start(const AppHandle& app) {
  if (is_enabled()) return true;
  if (!app->platform().queries().accessibility_trusted()) return false;
  auto tap = start_tap(app);
  if (!tap) return false;
  {
    const std::lock_guard lock(mutex_);
    if (!tap_) {
      tap_ = std::move(tap);
      return true;
    }
  }
  // Another caller started a tap meanwhile: keep theirs, stop ours outside the lock.
  tap->stop();
  return true;
}

void LiveMode::stop() {
  std::optional<TapHandle> tap;
  {
    const std::lock_guard lock(mutex_);
    tap = std::exchange(tap_, std::nullopt);
  }
  if (tap) tap->stop();
}

}  // namespace imlovar::live
