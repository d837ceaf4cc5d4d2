#include "platform/ibus/keyboard_source.hpp"

#include <chrono>
#include <utility>

namespace imlovar::platform::ibus {
namespace {

// The connection is made in the background when the program starts; a start of live transform
// right after may have to wait for it.
constexpr std::chrono::seconds SETTLE_WAIT{3};

}  // namespace

EngineKeyboardSource::EngineKeyboardSource(std::shared_ptr<EngineService> service)
    : service_(std::move(service)) {}

live::KeyboardSource::RunResult EngineKeyboardSource::run(live::KeySink& sink,
                                                          const std::function<void()>& ready) {
  if (!service_->wait_settled(SETTLE_WAIT) || !service_->status().registered) {
    return RunResult::NoTap;
  }
  {
    const std::lock_guard lock(mutex_);
    if (stopped_) return RunResult::Stopped;
  }
  if (!service_->attach(sink)) return RunResult::NoTap;
  ready();
  {
    std::unique_lock lock(mutex_);
    stopped_changed_.wait(lock, [this] { return stopped_; });
  }
  service_->detach(sink);  // waits for a key being delivered
  return RunResult::Stopped;
}

void EngineKeyboardSource::stop() {
  {
    const std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  stopped_changed_.notify_all();
}

}  // namespace imlovar::platform::ibus
