// The keyboard source on IBus: our engine's process_key_event. `run` (the tap thread) only hooks
// the sink into the engine service and waits; the keys reach the sink on the IBus thread.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include "live/platform.hpp"
#include "platform/ibus/engine_service.hpp"

namespace imlovar::platform::ibus {

class EngineKeyboardSource final : public live::KeyboardSource {
 public:
  explicit EngineKeyboardSource(std::shared_ptr<EngineService> service);

  // NoTap when the bus cannot be reached or another process is the engines' factory.
  RunResult run(live::KeySink& sink, const std::function<void()>& ready) override;
  void stop() override;

 private:
  std::shared_ptr<EngineService> service_;
  std::mutex mutex_;
  std::condition_variable stopped_changed_;
  bool stopped_ = false;
};

}  // namespace imlovar::platform::ibus
