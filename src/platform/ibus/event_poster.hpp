// The event poster on IBus: a burst becomes one edit of the focused field, made by our engine on
// the IBus thread (delete_surrounding_text or forwarded BackSpaces, then one commit_text).
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

#include "live/platform.hpp"
#include "platform/ibus/engine_service.hpp"

namespace imlovar::platform::ibus {

class EngineBatch final : public live::EventBatch {
 public:
  explicit EngineBatch(std::shared_ptr<EngineService> service);

  // Only BackSpace, pressed then released, before any text: each pair erases one character.
  bool add_key(std::int64_t key_code, bool down) override;
  bool add_text(std::string_view text) override;
  // A BackSpace left pressed, or nothing at all to do, posts nothing.
  bool post(const std::function<bool()>& still_current) override;

 private:
  std::shared_ptr<EngineService> service_;
  std::size_t erase_ = 0;
  bool backspace_down_ = false;
  std::string text_;
};

class EnginePoster final : public live::EventPoster {
 public:
  explicit EnginePoster(std::shared_ptr<EngineService> service);

  // Null without a connection to the bus, or after `close`.
  std::unique_ptr<live::EventBatch> open() override;
  // Nothing was changed in the system; later bursts are refused, and a burst waiting for the
  // IBus thread ends without an edit.
  void close() override;

 private:
  std::shared_ptr<EngineService> service_;
  std::atomic<bool> closed_{false};
};

}  // namespace imlovar::platform::ibus
