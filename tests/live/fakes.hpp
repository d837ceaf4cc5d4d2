// Fakes of the application and the platform for the live pipeline's tests and benchmarks.
#pragma once

#include <array>
#include <asio/any_io_executor.hpp>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "live/app.hpp"
#include "live/bridge.hpp"
#include "live/controller.hpp"
#include "live/live_mode.hpp"
#include "live/platform.hpp"
#include "live/word_buffer.hpp"

namespace imlovar::live {
// Readable failures for the live types.
void PrintTo(const KeyClass& key, std::ostream* os);
void PrintTo(const FinishedWord& word, std::ostream* os);
}  // namespace imlovar::live

namespace imlovar::live::fakes {

// Long enough to mean "hung", never a measure of speed.
inline constexpr std::chrono::seconds HANG_GUARD{20};

// One key press as a keyboard source would report it.
struct ScriptedKey {
  std::int64_t key_code = 0;
  std::u32string text;
  bool command = false;
  bool control = false;
  // Not a key: the source says the key this many keys back may read differently now.
  std::optional<std::size_t> uncertain_keys_ago;
  KeyHolder* holder = nullptr;
};
ScriptedKey typed(std::u32string text);
ScriptedKey pressed(std::int64_t key_code);
ScriptedKey uncertain(std::size_t keys_ago);

// The keys every fake keyboard source of one platform delivers, each on its source's thread.
class KeyFeed {
 public:
  // Hands one key to a running source and waits until its sink has handled it.
  bool press(ScriptedKey key);
  // One key per character.
  bool type(std::u32string_view text);

  // The next runs fail with this result instead of running.
  void fail_runs(std::optional<KeyboardSource::RunResult> result);
  // The next runs throw before they report running.
  void throw_in_runs();
  int running() const;
  int runs() const;

 private:
  friend class FakeKeyboardSource;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<ScriptedKey> queue_;
  std::uint64_t queued_ = 0;
  std::uint64_t handled_ = 0;
  std::optional<KeyboardSource::RunResult> failure_;
  bool throws_ = false;
  int running_ = 0;
  int runs_ = 0;
};

class FakeKeyboardSource final : public KeyboardSource {
 public:
  explicit FakeKeyboardSource(std::shared_ptr<KeyFeed> feed) : feed_(std::move(feed)) {}
  RunResult run(KeySink& sink, const std::function<void()>& ready) override;
  void stop() override;

 private:
  std::shared_ptr<KeyFeed> feed_;
  bool stopped_ = false;  // guarded by the feed's mutex
};

struct Posted {
  enum class Kind { KeyDown, KeyUp, Text };
  Kind kind;
  std::int64_t key_code = 0;
  std::string text;  // UTF-8
  bool operator==(const Posted&) const = default;
};
void PrintTo(const Posted& posted, std::ostream* os);
Posted key_down(std::int64_t code);
Posted key_up(std::int64_t code);
Posted text_event(std::string text);

class FakePoster final : public EventPoster {
 public:
  std::unique_ptr<EventBatch> open() override;
  std::vector<Posted> posted() const;
  // Waits until `count` events have been posted in all; false when they never were.
  bool wait_for_posted(std::size_t count) const;
  std::atomic<bool> open_fails{false};
  // The n-th event (from 0) of every batch cannot be made; events reach `posted` only when the
  // batch posts them.
  std::atomic<int> failing_event{-1};
  // Stands for the wait for keys typed before the batch; its answer is the wait's. Set before use.
  std::function<bool()> on_wait;
  std::atomic<int> waits{0};
  // How often a batch asked whether its word was still current as it posted.
  std::atomic<int> currency_checks{0};

 private:
  friend class FakeBatch;
  mutable std::mutex mutex_;
  mutable std::condition_variable posted_more_;
  std::vector<Posted> posted_;
};

class FakeQueries final : public SystemQueries {
 public:
  bool secure_input_enabled() override;
  std::optional<std::string> frontmost_app_id() override;
  std::optional<std::uint64_t> focus_token() override {
    if (!knows_focus) return std::nullopt;
    return focus.load();
  }
  bool accessibility_trusted() override;
  void open_accessibility_settings() override;

  void set_frontmost(std::optional<std::string> id);

  std::atomic<bool> secure{false};
  std::atomic<std::uint64_t> focus{1};  // change it to move the focus
  std::atomic<bool> knows_focus{true};  // false: a platform that cannot tell the focus
  std::atomic<bool> trusted{true};
  std::atomic<int> secure_queries{0};
  std::atomic<int> frontmost_queries{0};
  std::atomic<int> trust_queries{0};
  std::atomic<int> settings_opened{0};

 private:
  std::mutex mutex_;
  std::optional<std::string> frontmost_ = "org.gnome.gedit";
};

class FakePlatform final : public Platform {
 public:
  std::unique_ptr<KeyboardSource> make_keyboard_source() override;
  EventPoster& poster() override { return poster_; }
  SystemQueries& queries() override { return queries_; }
  std::span<const std::string_view> blocked_app_ids() const override { return BLOCKED_IDS; }
  std::string permission_hint() override { return "Grant the fake permission."; }
  // A folder of the test's choosing; nothing means no home directory.
  std::optional<std::filesystem::path> config_directory() const override;
  void set_config_directory(std::optional<std::filesystem::path> directory);

  static constexpr std::array<std::string_view, 2> BLOCKED_IDS = {"com.example.Terminal",
                                                                  "org.example.term"};

  std::shared_ptr<KeyFeed> feed = std::make_shared<KeyFeed>();
  FakePoster poster_;
  FakeQueries queries_;

 private:
  mutable std::mutex mutex_;
  std::optional<std::filesystem::path> config_directory_;
};

struct Request {
  std::uint64_t id;
  std::string word;
};

class FakeApp final : public App {
 public:
  FakeApp(asio::any_io_executor runtime, std::chrono::steady_clock::duration transform_timeout);

  bool emit(std::string_view event, std::string payload_json) override;
  TransformBridge& bridge() override { return bridge_; }
  LiveMode& live_mode() override { return live_mode_; }
  asio::any_io_executor runtime() override { return runtime_; }
  Platform& platform() override { return platform_; }

  FakePlatform& fake_platform() { return platform_; }
  // Called inside `emit` on the emitting thread; its answer is emit's. Set before use.
  std::function<bool(const Request&)> on_request;
  // Off for long runs: emitted events are then not kept.
  bool keep_records = true;

  std::vector<Request> requests() const;
  std::vector<std::string> events() const;
  std::vector<std::string> payloads() const;
  bool wait_for_requests(std::size_t count) const;

 private:
  TransformBridge bridge_;
  LiveMode live_mode_;
  asio::any_io_executor runtime_;
  FakePlatform platform_;
  mutable std::mutex mutex_;
  mutable std::condition_variable emitted_;
  std::vector<std::string> events_;
  std::vector<std::string> payloads_;
  std::vector<Request> requests_;
};

// A page on its own thread that answers requests through `submit_transform`.
class FakePage {
 public:
  using Answer = std::function<std::optional<std::string>(const std::string& word)>;
  FakePage(TransformBridge& bridge, Answer answer);
  ~FakePage();
  // Connects to `app`: every request is queued for the page's thread.
  void listen(FakeApp& app);
  void receive(Request request);

 private:
  void serve();
  TransformBridge& bridge_;
  Answer answer_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<Request> inbox_;
  bool closing_ = false;
  std::thread thread_;
};

}  // namespace imlovar::live::fakes
