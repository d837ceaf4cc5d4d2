#include "shell/app_core.hpp"

#include <glib.h>

#include "live/bridge.hpp"
#include "live/controller.hpp"
#include "shell/application.hpp"

namespace imlovar::shell {

struct AppCore::PendingEvent {
  std::shared_ptr<AppCore> core;
  std::string event;
  std::string payload;
};

AppCore::AppCore(ManagedState state, std::unique_ptr<live::Platform> platform)
    : state_(std::move(state)), platform_(std::move(platform)) {}

AppCore::~AppCore() {
  pool_->stop();
  // The last handle can go away inside a word task; a pool thread cannot join itself, and the
  // process is ending anyway.
  if (pool_->get_executor().running_in_this_thread()) (void)pool_.release();
}

// Always handed over through the main loop's queue, also from the main thread: a callback that
// ran inline could re-enter the page while it is still in a call.
bool AppCore::emit(std::string_view event, std::string payload_json) {
  if (!open_.load()) return false;
  auto* pending = new PendingEvent{shared_from_this(), std::string(event), std::move(payload_json)};
  g_idle_add_full(G_PRIORITY_DEFAULT, &AppCore::deliver, pending,
                  [](gpointer data) { delete static_cast<PendingEvent*>(data); });
  return true;
}

gboolean AppCore::deliver(gpointer data) {
  auto* pending = static_cast<PendingEvent*>(data);
  if (Application* application = pending->core->application_) {
    application->deliver_event(pending->event, pending->payload);
  }
  return G_SOURCE_REMOVE;
}

void AppCore::close() {
  open_.store(false);
  application_ = nullptr;
}

live::TransformBridge& AppCore::bridge() { return *state_.find<live::TransformBridge>(); }

live::LiveMode& AppCore::live_mode() { return *state_.find<live::LiveMode>(); }

asio::any_io_executor AppCore::runtime() { return pool_->get_executor(); }

live::Platform& AppCore::platform() { return *platform_; }

}  // namespace imlovar::shell
