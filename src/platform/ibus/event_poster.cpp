#include "platform/ibus/event_poster.hpp"

#include <glib.h>

#include <utility>

namespace imlovar::platform::ibus {

EngineBatch::EngineBatch(std::shared_ptr<EngineService> service) : service_(std::move(service)) {}

bool EngineBatch::add_key(std::int64_t key_code, bool down) {
  // The edit erases first and types after; keys after text would need an order it cannot keep.
  if (key_code != live::key::BACKSPACE || !text_.empty()) return false;
  if (down == backspace_down_) return false;  // a press must be followed by its release
  backspace_down_ = down;
  if (!down) ++erase_;
  return true;
}

bool EngineBatch::add_text(std::string_view text) {
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return false;
  text_.append(text);
  return true;
}

bool EngineBatch::post(const std::function<bool()>& still_current) {
  if (backspace_down_ || (erase_ == 0 && text_.empty())) return false;
  return service_->replace(erase_, text_, still_current);
}

EnginePoster::EnginePoster(std::shared_ptr<EngineService> service) : service_(std::move(service)) {}

std::unique_ptr<live::EventBatch> EnginePoster::open() {
  if (closed_ || !service_->status().connected) return nullptr;
  return std::make_unique<EngineBatch>(service_);
}

void EnginePoster::close() {
  closed_ = true;
  service_->close_posting();
}

}  // namespace imlovar::platform::ibus
