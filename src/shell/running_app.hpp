// The running application as the live pipeline sees it (`live::App`): managed state, the
// runtime, the platform, and events to the page from any thread.
#pragma once

#include <asio/thread_pool.hpp>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "live/app.hpp"
#include "live/platform.hpp"
#include "shell/managed_state.hpp"

namespace imlovar::shell {

class RunningApp final : public live::App, public std::enable_shared_from_this<RunningApp> {
 public:
  // Hands `task` to the main loop, which runs it later, never inline. Callable from any thread
  // at any time, also after the application has ended; the shell backend provides it.
  using PostToMainLoop = std::function<void(std::function<void()> task)>;
  // Main thread: a host event to every window's page.
  using DeliverEvent = std::function<void(std::string_view event, std::string_view payload_json)>;

  RunningApp(ManagedState state, std::unique_ptr<live::Platform> platform, PostToMainLoop post);
  ~RunningApp() override;

  bool emit(std::string_view event, std::string payload_json) override;
  live::TransformBridge& bridge() override;
  live::LiveMode& live_mode() override;
  asio::any_io_executor runtime() override;
  live::Platform& platform() override;

  const ManagedState& state() const { return state_; }

  // Main thread: where events are delivered, or nowhere once the application has ended.
  void attach(DeliverEvent deliver) { deliver_ = std::move(deliver); }
  void close();

 private:
  ManagedState state_;
  std::unique_ptr<live::Platform> platform_;
  PostToMainLoop post_;
  std::unique_ptr<asio::thread_pool> pool_ = std::make_unique<asio::thread_pool>(2);
  std::atomic<bool> open_{true};
  DeliverEvent deliver_;  // main thread only
};

}  // namespace imlovar::shell
