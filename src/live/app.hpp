// The running application as the live pipeline sees it.
//
// The window shell implements `App`; tests use a fake. An `AppHandle` is cheap to copy and may be
// used from any thread: the tap keeps one, every word task keeps one, the commands get one.
#pragma once

#include <asio/any_io_executor.hpp>
#include <memory>
#include <string>
#include <string_view>

namespace imlovar::live {

class TransformBridge;
class LiveMode;
class Platform;

class App {
 public:
  virtual ~App() = default;

  // Sends a host event with a JSON payload to every listener of the page. Callable from any
  // thread (emits from other threads are handed to the main loop). False when it could not be
  // handed over at all; a page that is not listening is not a failure.
  virtual bool emit(std::string_view event, std::string payload_json) = 0;

  // Managed state, registered at start-up and alive until the process ends.
  virtual TransformBridge& bridge() = 0;
  virtual LiveMode& live_mode() = 0;

  // The asynchronous runtime: a small thread pool on which word tasks run.
  virtual asio::any_io_executor runtime() = 0;

  // The operating system services of the live pipeline.
  virtual Platform& platform() = 0;
};

using AppHandle = std::shared_ptr<App>;

}  // namespace imlovar::live
