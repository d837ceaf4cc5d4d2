#include "fakes.hpp"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace imlovar::live {

void PrintTo(const KeyClass& key, std::ostream* os) {
  static constexpr const char* names[] = {"Char", "Backspace", "WordEnd", "Reset"};
  *os << names[static_cast<int>(key.kind())] << "(U+" << std::hex
      << static_cast<std::uint32_t>(key.scalar()) << std::dec << ")";
}

void PrintTo(const FinishedWord& word, std::ostream* os) {
  *os << "{\"" << word.text << "\", " << word.char_count << ", U+" << std::hex
      << static_cast<std::uint32_t>(word.terminator) << std::dec << "}";
}

}  // namespace imlovar::live

namespace imlovar::live::fakes {

ScriptedKey typed(std::u32string text) {
  ScriptedKey key;
  key.text = std::move(text);
  return key;
}

ScriptedKey pressed(std::int64_t key_code) {
  ScriptedKey key;
  key.key_code = key_code;
  return key;
}

ScriptedKey uncertain(std::size_t keys_ago) {
  ScriptedKey key;
  key.uncertain_keys_ago = keys_ago;
  return key;
}

bool KeyFeed::press(ScriptedKey key) {
  std::unique_lock lock(mutex_);
  queue_.push_back(std::move(key));
  const auto mine = ++queued_;
  changed_.notify_all();
  return changed_.wait_for(lock, HANG_GUARD, [&] { return handled_ >= mine; });
}

bool KeyFeed::type(std::u32string_view text) {
  for (const char32_t c : text) {
    if (!press(typed(std::u32string(1, c)))) return false;
  }
  return true;
}

void KeyFeed::fail_runs(std::optional<KeyboardSource::RunResult> result) {
  const std::lock_guard lock(mutex_);
  failure_ = result;
}

void KeyFeed::throw_in_runs() {
  const std::lock_guard lock(mutex_);
  throws_ = true;
}

int KeyFeed::running() const {
  const std::lock_guard lock(mutex_);
  return running_;
}

int KeyFeed::runs() const {
  const std::lock_guard lock(mutex_);
  return runs_;
}

KeyboardSource::RunResult FakeKeyboardSource::run(KeySink& sink,
                                                  const std::function<void()>& ready) {
  auto& feed = *feed_;
  std::unique_lock lock(feed.mutex_);
  ++feed.runs_;
  if (feed.failure_) return *feed.failure_;
  if (feed.throws_) throw std::runtime_error("keyboard source failed");
  ++feed.running_;
  lock.unlock();
  ready();
  lock.lock();
  while (true) {
    feed.changed_.wait(lock, [&] { return stopped_ || !feed.queue_.empty(); });
    if (stopped_) break;
    auto key = std::move(feed.queue_.front());
    feed.queue_.pop_front();
    lock.unlock();
    if (key.uncertain_keys_ago) {
      sink.on_key_uncertain(*key.uncertain_keys_ago);
    } else {
      sink.on_key(KeyEvent{key.key_code, key.command, key.control, key.text, key.holder});
    }
    lock.lock();
    ++feed.handled_;
    feed.changed_.notify_all();
  }
  --feed.running_;
  return RunResult::Stopped;
}

void FakeKeyboardSource::stop() {
  const std::lock_guard lock(feed_->mutex_);
  stopped_ = true;
  feed_->changed_.notify_all();
}

void PrintTo(const Posted& posted, std::ostream* os) {
  switch (posted.kind) {
    case Posted::Kind::KeyDown:
      *os << "down(" << posted.key_code << ")";
      break;
    case Posted::Kind::KeyUp:
      *os << "up(" << posted.key_code << ")";
      break;
    case Posted::Kind::Text:
      *os << "text(\"" << posted.text << "\")";
      break;
  }
}

Posted key_down(std::int64_t code) { return {Posted::Kind::KeyDown, code, {}}; }
Posted key_up(std::int64_t code) { return {Posted::Kind::KeyUp, code, {}}; }
Posted text_event(std::string text) { return {Posted::Kind::Text, 0, std::move(text)}; }

// Events are made into a list of their own and reach the poster's record only on `post`.
class FakeBatch final : public EventBatch {
 public:
  explicit FakeBatch(FakePoster& poster) : poster_(poster) {}
  bool add_key(std::int64_t key_code, bool down) override {
    return make(down ? key_down(key_code) : key_up(key_code));
  }
  bool add_text(std::string_view text) override { return make(text_event(std::string(text))); }
  bool wait_for_earlier_keys() override {
    ++poster_.waits;
    return poster_.on_wait ? poster_.on_wait() : true;
  }
  bool post(const std::function<bool()>& still_current) override {
    ++poster_.currency_checks;
    if (!still_current()) return false;
    {
      const std::lock_guard lock(poster_.mutex_);
      poster_.posted_.insert(poster_.posted_.end(), made_.begin(), made_.end());
      made_.clear();
    }
    poster_.posted_more_.notify_all();
    return true;
  }

 private:
  bool make(Posted posted) {
    if (attempts_++ == poster_.failing_event.load()) return false;
    made_.push_back(std::move(posted));
    return true;
  }
  FakePoster& poster_;
  int attempts_ = 0;
  std::vector<Posted> made_;
};

std::unique_ptr<EventBatch> FakePoster::open() {
  if (open_fails) return nullptr;
  return std::make_unique<FakeBatch>(*this);
}

bool FakePoster::wait_for_posted(std::size_t count) const {
  std::unique_lock lock(mutex_);
  return posted_more_.wait_for(lock, HANG_GUARD, [&] { return posted_.size() >= count; });
}

std::vector<Posted> FakePoster::posted() const {
  const std::lock_guard lock(mutex_);
  return posted_;
}

bool FakeQueries::secure_input_enabled() {
  ++secure_queries;
  return secure;
}

std::optional<std::string> FakeQueries::frontmost_app_id() {
  ++frontmost_queries;
  const std::lock_guard lock(mutex_);
  return frontmost_;
}

bool FakeQueries::accessibility_trusted() {
  ++trust_queries;
  return trusted;
}

void FakeQueries::open_accessibility_settings() { ++settings_opened; }

void FakeQueries::set_frontmost(std::optional<std::string> id) {
  const std::lock_guard lock(mutex_);
  frontmost_ = std::move(id);
}

std::optional<std::filesystem::path> FakePlatform::config_directory() const {
  const std::lock_guard lock(mutex_);
  return config_directory_;
}

void FakePlatform::set_config_directory(std::optional<std::filesystem::path> directory) {
  const std::lock_guard lock(mutex_);
  config_directory_ = std::move(directory);
}

std::unique_ptr<KeyboardSource> FakePlatform::make_keyboard_source() {
  return std::make_unique<FakeKeyboardSource>(feed);
}

FakeApp::FakeApp(asio::any_io_executor runtime,
                 std::chrono::steady_clock::duration transform_timeout)
    : bridge_(transform_timeout), runtime_(std::move(runtime)) {}

bool FakeApp::emit(std::string_view event, std::string payload_json) {
  std::optional<Request> request;
  if (event == TRANSFORM_REQUEST_EVENT) {
    const auto payload = nlohmann::json::parse(payload_json);
    request = Request{payload.at("id").get<std::uint64_t>(), payload.at("word").get<std::string>()};
  }
  if (keep_records) {
    const std::lock_guard lock(mutex_);
    events_.emplace_back(event);
    payloads_.push_back(payload_json);
    if (request) requests_.push_back(*request);
  }
  emitted_.notify_all();
  if (request && on_request) return on_request(*request);
  return true;
}

std::vector<Request> FakeApp::requests() const {
  const std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<std::string> FakeApp::payloads() const {
  const std::lock_guard lock(mutex_);
  return payloads_;
}

std::vector<std::string> FakeApp::events() const {
  const std::lock_guard lock(mutex_);
  return events_;
}

bool FakeApp::wait_for_requests(std::size_t count) const {
  std::unique_lock lock(mutex_);
  return emitted_.wait_for(lock, HANG_GUARD, [&] { return requests_.size() >= count; });
}

FakePage::FakePage(TransformBridge& bridge, Answer answer)
    : bridge_(bridge), answer_(std::move(answer)), thread_([this] { serve(); }) {}

FakePage::~FakePage() {
  {
    const std::lock_guard lock(mutex_);
    closing_ = true;
  }
  arrived_.notify_all();
  thread_.join();
}

void FakePage::listen(FakeApp& app) {
  app.on_request = [this](const Request& request) {
    receive(request);
    return true;
  };
}

void FakePage::receive(Request request) {
  {
    const std::lock_guard lock(mutex_);
    inbox_.push_back(std::move(request));
  }
  arrived_.notify_all();
}

void FakePage::serve() {
  std::unique_lock lock(mutex_);
  while (true) {
    arrived_.wait(lock, [this] { return closing_ || !inbox_.empty(); });
    if (inbox_.empty()) return;
    auto request = std::move(inbox_.front());
    inbox_.pop_front();
    lock.unlock();
    if (auto output = answer_(request.word))
      submit_transform(bridge_, request.id, std::move(*output));
    lock.lock();
  }
}

}  // namespace imlovar::live::fakes
