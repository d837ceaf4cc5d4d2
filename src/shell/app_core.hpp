// The running application as the live pipeline sees it: managed state, the runtime, the
// platform, and events to the page from any thread.
#pragma once

#include <asio/thread_pool.hpp>
#include <glib.h>

#include <atomic>
#include <memory>

#include "live/app.hpp"
#include "live/platform.hpp"
#include "shell/managed_state.hpp"

namespace imlovar::shell {

class Application;

class AppCore final : public live::App, public std::enable_shared_from_this<AppCore> {
 public:
  AppCore(ManagedState state, std::unique_ptr<live::Platform> platform);
  ~AppCore() override;

  bool emit(std::string_view event, std::string payload_json) override;
  live::TransformBridge& bridge() override;
  live::LiveMode& live_mode() override;
  asio::any_io_executor runtime() override;
  live::Platform& platform() override;

  const ManagedState& state() const { return state_; }

  // Main thread: where events are delivered, or nowhere once the application has ended.
  void attach(Application* application) { application_ = application; }
  void close();

 private:
  struct PendingEvent;
  static gboolean deliver(gpointer pending);

  ManagedState state_;
  std::unique_ptr<live::Platform> platform_;
  std::unique_ptr<asio::thread_pool> pool_ = std::make_unique<asio::thread_pool>(2);
  std::atomic<bool> open_{true};
  Application* application_ = nullptr;  // main thread only
};

}  // namespace imlovar::shell
