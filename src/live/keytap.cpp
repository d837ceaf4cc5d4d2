#include "live/keytap.hpp"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <system_error>
#include <utility>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <utf8.h>

#include "live/bridge.hpp"
#include "live/guard.hpp"
#include "live/replacer.hpp"

namespace imlovar::live {

namespace {

// The running tap's source, for re-enabling it from the callback. The next tap overwrites it.
struct TapPort {
  std::mutex mutex;
  std::weak_ptr<KeyboardSource> source;
};
TapPort TAP_PORT;

// The start-up report of one tap thread: running, or ended before it got there.
class StartReport {
 public:
  void running() { settle(true); }
  void ended() { settle(false); }

  bool wait() {
    std::unique_lock lock(mutex_);
    settled_.wait(lock, [this] { return outcome_.has_value(); });
    return *outcome_;
  }

 private:
  void settle(bool running) {
    {
      const std::lock_guard lock(mutex_);
      if (outcome_) return;  // only the first report counts
      outcome_ = running;
    }
    settled_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable settled_;
  std::optional<bool> outcome_;
};

asio::awaitable<void> word_task(AppHandle app, FinishedWord word, std::uint64_t generation) {
  auto output = co_await app->bridge().transform(app, word.text);
  if (!output || *output == word.text) co_return;
  // A key pressed after the word ended means the user moved on; leave the word alone. Asked
  // again once the poster holds the keyboard: a key already typed may still be on its way.
  const auto word_is_current = [generation] { return GENERATION.load() == generation; };
  if (!word_is_current()) co_return;
  replace_word(app->platform().poster(), word.char_count, *output, word.terminator, word_is_current);
}

bool is_word_end(char32_t c) {
  return c == U' ' || WORD_END_PUNCTUATION.find(c) != std::u32string_view::npos;
}

bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

void run_tap(AppHandle app, KeyboardSource& source, StartReport& report) {
  TapCallback callback(std::move(app));
  const auto result = source.run(callback, [&report] { report.running(); });
  if (result == KeyboardSource::RunResult::NoRunLoop) {
    std::fputs("failed to create runloop source\n", stderr);
  }
}  // the callback environment and its partial word go with it

void tap_thread(AppHandle app, std::shared_ptr<KeyboardSource> source,
                std::shared_ptr<StartReport> report) {
  {
    const std::lock_guard lock(TAP_PORT.mutex);
    TAP_PORT.source = source;
  }
  try {
    run_tap(std::move(app), *source, *report);
  } catch (...) {
    // A failing tap ends its own thread only; the program goes on without it.
  }
  report->ended();
}

}  // namespace

KeyClass classify(std::int64_t key_code, bool command, bool control, std::string_view text) {
  if (command || control) return KeyClass::Reset();
  if (key_code == BACKSPACE_KEY_CODE) return KeyClass::Backspace();
  if (std::find(RESET_KEY_CODES.begin(), RESET_KEY_CODES.end(), key_code) !=
      RESET_KEY_CODES.end()) {
    return KeyClass::Reset();
  }
  if (text.empty() || !utf8::is_valid(text.begin(), text.end())) return KeyClass::Reset();
  auto it = text.begin();
  const char32_t c = utf8::unchecked::next(it);
  if (it != text.end()) return KeyClass::Reset();
  if (is_word_end(c)) return KeyClass::WordEnd(c);
  if (is_control(c)) return KeyClass::Reset();
  return KeyClass::Char(c);
}

void on_word(const AppHandle& app, FinishedWord word) {
  if (word.char_count > MAX_REPLACED_WORD_CHARS) return;
  const auto generation = GENERATION.load();
  asio::co_spawn(app->runtime(), word_task(app, std::move(word), generation), asio::detached);
}

TapCallback::TapCallback(AppHandle app)
    : app_(std::move(app)), queries_(app_->platform().queries()) {}

void TapCallback::on_key(const KeyEvent& event) {
  if (event.own) return;
  if (is_blocked(queries_)) return;
  const KeyText text(event.text);
  const auto key = classify(event.key_code, event.command, event.control, text.view());
  GENERATION.fetch_add(1);
  if (auto word = buffer_.push(key)) on_word(app_, std::move(*word));
}

void TapCallback::on_disabled() {
  const std::lock_guard lock(TAP_PORT.mutex);
  if (const auto source = TAP_PORT.source.lock()) source->reenable();
}

TapHandle::TapHandle(std::shared_ptr<KeyboardSource> source, std::thread thread)
    : source_(std::move(source)), thread_(std::move(thread)) {}

TapHandle& TapHandle::operator=(TapHandle&& other) noexcept {
  if (this != &other) {
    stop();
    source_ = std::move(other.source_);
    thread_ = std::move(other.thread_);
  }
  return *this;
}

TapHandle::~TapHandle() { stop(); }

void TapHandle::stop() {
  if (source_) source_->stop();
  if (thread_.joinable()) thread_.join();
  source_.reset();
}

std::optional<TapHandle> start_tap(AppHandle app) {
  std::shared_ptr<KeyboardSource> source = app->platform().make_keyboard_source();
  if (!source) return std::nullopt;
  auto report = std::make_shared<StartReport>();
  std::thread thread;
  try {
    thread = std::thread(tap_thread, std::move(app), source, report);
  } catch (const std::system_error&) {
    std::fputs("failed to spawn thread\n", stderr);
    return std::nullopt;
  }
  if (!report->wait()) {
    thread.join();
    return std::nullopt;
  }
  return TapHandle(std::move(source), std::move(thread));
}

}  // namespace imlovar::live
