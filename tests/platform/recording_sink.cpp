#include "recording_sink.hpp"

#include "util/utf.hpp"

namespace imlovar::platform::x11::testing {

std::string utf8_of(std::u32string_view text) {
  std::string out;
  for (const char32_t c : text) util::utf::append_utf8(out, c);
  return out;
}

void RecordingSink::on_key(const live::KeyEvent& event) {
  {
    const std::lock_guard lock(mutex_);
    keys_.push_back({event.key_code, event.command, event.control, utf8_of(event.text)});
  }
  arrived_.notify_all();
}

void RecordingSink::on_key_uncertain(std::size_t keys_ago) {
  const std::lock_guard lock(mutex_);
  if (keys_ago < keys_.size()) keys_[keys_.size() - 1 - keys_ago].uncertain = true;
}

std::vector<RecordedKey> RecordingSink::wait_for(std::size_t count, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  arrived_.wait_for(lock, timeout, [&] { return keys_.size() >= count; });
  return keys_;
}

std::vector<RecordedKey> RecordingSink::settle(std::chrono::milliseconds quiet) {
  std::unique_lock lock(mutex_);
  std::size_t seen = keys_.size();
  while (arrived_.wait_for(lock, quiet, [&] { return keys_.size() != seen; })) seen = keys_.size();
  return keys_;
}

void RecordingSink::clear() {
  const std::lock_guard lock(mutex_);
  keys_.clear();
}

RunningSource::RunningSource(live::KeyboardSource& source) : source_(source) {
  auto started = started_.get_future();
  finished_ = std::async(std::launch::async, [this] {
    bool reported = false;
    const auto result = source_.run(sink, [&] {
      reported = true;
      started_.set_value(true);
    });
    if (!reported) started_.set_value(false);
    return result;
  });
  if (started.wait_for(std::chrono::seconds(10)) == std::future_status::ready) ready_ = started.get();
}

live::KeyboardSource::RunResult RunningSource::stop_and_join() {
  if (!joined_) {
    source_.stop();
    result_ = finished_.get();
    joined_ = true;
  }
  return result_;
}

RunningSource::~RunningSource() { stop_and_join(); }

}  // namespace imlovar::platform::x11::testing
