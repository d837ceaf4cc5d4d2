// Live mode: on exactly while a keyboard tap runs; and what it remembers of the words typed.
#pragma once

#include <atomic>
#include <mutex>
#include <optional>

#include "live/app.hpp"
#include "live/kept_words.hpp"
#include "live/keytap.hpp"
#include "live/undo.hpp"

namespace imlovar::live {

class LiveMode {
 public:
  // True when a tap runs afterwards. Asks the permission only when no tap runs yet.
  bool start(const AppHandle& app);
  // Afterwards no tap runs.
  void stop();
  bool is_enabled() const;

  // What live mode remembers of the words typed: the words kept as written, and the last
  // replacement, which a Backspace right after it undoes.
  KeptWords& kept_words() { return kept_words_; }
  LastReplacement& last_replacement() { return last_replacement_; }

  // Whether the last switch was stored, so that the next start follows it.
  bool choice_remembered() const { return choice_remembered_.load(); }
  void set_choice_remembered(bool remembered) { choice_remembered_.store(remembered); }

 private:
  mutable std::mutex mutex_;  // guards the slot only; never held across a tap start or stop
  std::optional<TapHandle> tap_;
  std::atomic<bool> choice_remembered_{true};
  KeptWords kept_words_;
  LastReplacement last_replacement_;
};

}  // namespace imlovar::live
