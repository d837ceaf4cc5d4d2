// Undoing a replacement with one Backspace: the last replacement typed, kept until the next one.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace imlovar::live {

struct Replacement {
  std::uint64_t generation = 0;        // GENERATION when it was typed: no key came after the word
  std::string original;                // the word as the user typed it
  std::string output;                  // what replaced it, without the terminator
  std::optional<std::uint64_t> focus;  // the focus token where it was typed
};

// Written by word tasks as their replacement goes out, taken by the tap thread.
class LastReplacement {
 public:
  void set(Replacement replacement) {
    const std::lock_guard lock(mutex_);
    last_ = std::move(replacement);
  }
  // The last replacement, which is forgotten: a replacement can be undone once.
  std::optional<Replacement> take() {
    const std::lock_guard lock(mutex_);
    return std::exchange(last_, std::nullopt);
  }

 private:
  std::mutex mutex_;
  std::optional<Replacement> last_;
};

}  // namespace imlovar::live
