#include "shell/running_app.hpp"

#include "live/bridge.hpp"
#include "live/live_mode.hpp"

namespace imlovar::shell {

RunningApp::RunningApp(ManagedState state, std::unique_ptr<live::Platform> platform,
                       PostToMainLoop post)
    : state_(std::move(state)), platform_(std::move(platform)), post_(std::move(post)) {}

RunningApp::~RunningApp() {
  pool_->stop();
  // The last handle can go away inside a word task; a pool thread cannot join itself, and the
  // process is ending anyway.
  if (pool_->get_executor().running_in_this_thread()) (void)pool_.release();
}

// Always handed over through the main loop's queue, also from the main thread: a callback that
// ran inline could re-enter the page while it is still in a call.
bool RunningApp::emit(std::string_view event, std::string payload_json) {
  if (!open_.load()) return false;
  post_([self = shared_from_this(), event = std::string(event), payload = std::move(payload_json)] {
    if (self->deliver_) self->deliver_(event, payload);
  });
  return true;
}

void RunningApp::close() {
  open_.store(false);
  deliver_ = nullptr;
}

live::TransformBridge& RunningApp::bridge() { return *state_.find<live::TransformBridge>(); }

live::LiveMode& RunningApp::live_mode() { return *state_.find<live::LiveMode>(); }

asio::any_io_executor RunningApp::runtime() { return pool_->get_executor(); }

live::Platform& RunningApp::platform() { return *platform_; }

}  // namespace imlovar::shell
