// The portable live pipeline (live mode, the tap, word tasks, the transform bridge) on a real
// backend, with a stand-in page on its own thread that answers from a table: what the tests and
// the Wayland runs host in place of the application until its shell runs there.
#pragma once

#include <asio/thread_pool.hpp>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "fakes.hpp"
#include "live/app.hpp"
#include "live/bridge.hpp"
#include "live/live_mode.hpp"
#include "live/platform.hpp"

namespace imlovar::platform::ibus::testing {

// The transform engine's spelling (`npm run convert` in web/) of the words the tests type:
// Cyrillic and old-Latin words that change, and words it leaves as they are.
const std::map<std::string, std::string>& spellings();
// The table's answer: the new spelling, or the word itself.
std::string spelling_of(const std::string& word);

class PipelineApp final : public live::App {
 public:
  using Answer = live::fakes::FakePage::Answer;

  // Word tasks run on `runtime`; the page answers each word with `answer`.
  PipelineApp(live::Platform& platform, asio::any_io_executor runtime, Answer answer,
              std::chrono::steady_clock::duration transform_timeout = live::TRANSFORM_TIMEOUT);

  bool emit(std::string_view event, std::string payload_json) override;
  live::TransformBridge& bridge() override { return bridge_; }
  live::LiveMode& live_mode() override { return live_mode_; }
  asio::any_io_executor runtime() override { return runtime_; }
  live::Platform& platform() override { return platform_; }

  // Words sent to the page so far.
  std::size_t requests() const { return requests_.load(); }

 private:
  live::Platform& platform_;
  live::TransformBridge bridge_;
  live::LiveMode live_mode_;
  asio::any_io_executor runtime_;
  std::atomic<std::size_t> requests_{0};
  live::fakes::FakePage page_;  // last: its thread ends before the bridge goes
};

// A backend with the pipeline on it, and the order in which it all ends.
struct Pipeline {
  explicit Pipeline(
      std::unique_ptr<live::Platform> backend,
      PipelineApp::Answer answer = [](const std::string& word) {
        return std::optional<std::string>(spelling_of(word));
      });
  ~Pipeline();  // live mode off, posting closed, word tasks drained, then the backend

  // Switches live transform on, as the panel's switch does.
  bool start_live() { return app->live_mode().start(app); }

  std::unique_ptr<live::Platform> platform;
  asio::thread_pool pool{2};
  std::shared_ptr<PipelineApp> app;
};

}  // namespace imlovar::platform::ibus::testing
