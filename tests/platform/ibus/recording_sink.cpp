#include "recording_sink.hpp"

#include <glib.h>

#include <ostream>

namespace imlovar::platform::ibus::testing {

void PrintTo(const RecordedKey& key, std::ostream* os) {
  *os << "{" << key.key_code << (key.command ? " command" : "") << (key.control ? " control" : "")
      << " \"" << key.text << "\"}";
}

void RecordingSink::on_key(const live::KeyEvent& event) {
  RecordedKey key{event.key_code, event.command, event.control, {}};
  for (const char32_t c : event.text) {
    char utf8[6];
    key.text.append(utf8, static_cast<std::size_t>(g_unichar_to_utf8(c, utf8)));
  }
  std::shared_ptr<std::function<void(const RecordedKey&)>> hook;
  {
    const std::lock_guard lock(mutex_);
    keys_.push_back(key);
    hook = after_each_;
  }
  if (hook) (*hook)(key);
}

void RecordingSink::set_after_each(std::function<void(const RecordedKey&)> hook) {
  const std::lock_guard lock(mutex_);
  after_each_ =
      hook ? std::make_shared<std::function<void(const RecordedKey&)>>(std::move(hook)) : nullptr;
}

std::size_t RecordingSink::count() const {
  const std::lock_guard lock(mutex_);
  return keys_.size();
}

std::vector<RecordedKey> RecordingSink::keys() const {
  const std::lock_guard lock(mutex_);
  return keys_;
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
  if (started.wait_for(std::chrono::seconds(20)) == std::future_status::ready)
    ready_ = started.get();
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

}  // namespace imlovar::platform::ibus::testing
