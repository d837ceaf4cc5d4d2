#include "live/keytap.hpp"

#include <asio/post.hpp>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <system_error>
#include <utility>

#include "live/guard.hpp"
#include "live/key_class.hpp"
#include "live/live_mode.hpp"
#include "live/replacer.hpp"
#include "util/utf.hpp"

namespace imlovar::live {

namespace {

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

void run_tap(AppHandle app, KeyboardSource& source, StartReport& report) {
  TapCallback callback(std::move(app));
  const auto result = source.run(callback, [&report] { report.running(); });
  if (result == KeyboardSource::RunResult::NoRunLoop) {
    std::fputs("failed to create runloop source\n", stderr);
  }
}  // the callback environment and its partial word go with it

void tap_thread(AppHandle app, std::shared_ptr<KeyboardSource> source,
                std::shared_ptr<StartReport> report) {
  try {
    run_tap(std::move(app), *source, *report);
  } catch (...) {
    // A failing tap ends its own thread only; the program goes on without it.
  }
  report->ended();
}

// Return, keypad Enter and Tab end a word when the backend can hold them, with or without Shift
// or Control; with a Command-like modifier they are shortcuts.
bool ends_word_when_held(const KeyEvent& event) {
  if (event.command) return false;
  return event.key_code == key::RETURN || event.key_code == key::KEYPAD_ENTER ||
         event.key_code == key::TAB;
}

}  // namespace

TapCallback::TapCallback(AppHandle app) : app_(std::move(app)), platform_(app_->platform()) {}

void TapCallback::on_key(const KeyEvent& event) {
  ++keys_seen_;
  handle(event);
  if (buffer_.empty()) {
    word_first_key_ = keys_seen_;
    word_uncertain_ = false;
  }
}

void TapCallback::handle(const KeyEvent& event) {
  if (is_blocked(platform_.queries(), platform_.blocked_app_ids())) return;
  auto key = classify(event.key_code, event.command, event.control, event.text);
  // Where the backend can hold it, Return, Enter or Tab ends the word like a space does, and
  // acts once the word is replaced.
  if (event.holder != nullptr && ends_word_when_held(event)) {
    key = KeyClass::WordEnd(HELD_KEY_TERMINATOR);
  }
  const auto generation = GENERATION.fetch_add(1);  // the count before this key
  if (undo_ && settle_undo(key)) return;
  if (key.kind() == KeyClass::Kind::Backspace && start_undo(generation)) return;
  auto word = buffer_.push(key);
  if (!word) return;
  ended_word_first_key_ = word_first_key_;
  // What the application holds of the word is not known for sure: erasing it could take a
  // character that is not part of it.
  if (word_uncertain_) return;
  std::shared_ptr<HeldKey> held;
  if (word->terminator == HELD_KEY_TERMINATOR) held = event.holder->hold();
  on_word(app_, std::move(*word), std::move(held));
}

void TapCallback::on_key_uncertain(std::size_t keys_ago) {
  if (keys_ago >= keys_seen_) return;
  const std::uint64_t key = keys_seen_ - 1 - keys_ago;
  if (key >= word_first_key_) {
    word_uncertain_ = true;
  } else if (key >= ended_word_first_key_) {
    GENERATION.fetch_add(1);  // a replacement of the word that ended is not posted any more
  }
}

bool TapCallback::start_undo(std::uint64_t generation) {
  // Taken whatever comes of it: a replacement is undone by the first key after it or never.
  auto last = app_->live_mode().last_replacement().take();
  if (!last || last->generation != generation) return false;
  // A platform that cannot tell whether the focus moved undoes nothing: the Backspace may be
  // meant for another field.
  const auto focus = platform_.queries().focus_token();
  if (!focus || last->focus != focus) return false;
  auto typed = std::make_shared<std::atomic<bool>>(false);
  undo_ = PendingUndo{last->original, typed};
  // The user's Backspace has erased the terminator; the replacement goes, the word comes back,
  // unless another key follows first.
  const auto after_this_key = generation + 1;
  asio::post(app_->runtime(), [app = app_, last = std::move(*last), typed, after_this_key] {
    revert_replacement(
        app->platform().poster(), util::utf::scalar_count(last.output), last.original,
        [after_this_key] { return GENERATION.load() == after_this_key; },
        [&typed] { typed->store(true); });
  });
  return true;
}

bool TapCallback::settle_undo(const KeyClass& key) {
  const PendingUndo undo = std::move(*undo_);
  undo_.reset();
  // Not typed back: the key came first, and the replacement stays on the screen.
  if (!undo.typed->load()) return false;
  if (key.kind() == KeyClass::Kind::WordEnd) {
    keep_word(app_, undo.word);
    return true;
  }
  buffer_.assign(undo.word);
  return false;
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
