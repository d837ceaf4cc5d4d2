#include "shell/application.hpp"

#include "live/bridge.hpp"
#include "live/live_mode.hpp"

namespace imlovar::shell {

Builder& Builder::commands(CommandTable table) {
  commands_ = std::move(table);
  return *this;
}

Builder& Builder::platform(std::unique_ptr<live::Platform> platform) {
  platform_ = std::move(platform);
  return *this;
}

Builder& Builder::setup(SetupHook hook) {
  setup_ = std::move(hook);
  return *this;
}

Builder& Builder::on_window_event(WindowListener listener) {
  window_listener_ = std::move(listener);
  return *this;
}

util::Result<std::unique_ptr<Application>> Builder::build(Config config) {
  if (state_.find<live::TransformBridge>() == nullptr) {
    return util::Error{"no TransformBridge is managed"};
  }
  if (state_.find<live::LiveMode>() == nullptr) return util::Error{"no LiveMode is managed"};
  if (!platform_) return util::Error{"no platform backend"};
  return make_application({
      .config = std::move(config),
      .state = std::move(state_),
      .platform = std::move(platform_),
      .commands = std::move(commands_),
      .setup = std::move(setup_),
      .window_listener = std::move(window_listener_),
  });
}

}  // namespace imlovar::shell
