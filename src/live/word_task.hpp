// The word handler: each finished word goes to the page on the runtime, and comes back retyped
// when its spelling changed and the user has not typed on.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "live/app.hpp"
#include "live/platform.hpp"
#include "live/word_buffer.hpp"

namespace imlovar::live {

// Counts every key the tap classifies; never reset. A word task compares it to tell whether the
// user pressed a key after the word ended.
inline std::atomic<std::uint64_t> GENERATION{0};

// Words longer than this are left as typed. The longest words of real Uzbek text are under 40
// letters; retyping a word holds the keyboard (on X11 the whole display) for about 0.1 ms a
// letter, so a "word" of thousands of letters, typed or pasted key by key, would freeze the
// desktop for a noticeable moment.
inline constexpr std::size_t MAX_REPLACED_WORD_CHARS = 100;

// Hands a finished word to a detached word task on the runtime; returns at once. Words longer
// than MAX_REPLACED_WORD_CHARS and words the user keeps as written are dropped here. `held` is
// the key that ended the word when the backend holds it: it goes on once the word is replaced or
// left as typed.
void on_word(const AppHandle& app, FinishedWord word, std::shared_ptr<HeldKey> held = nullptr);

// From now on `word` is left as typed: it joins the kept words, which are stored on the runtime.
void keep_word(const AppHandle& app, const std::string& word);

}  // namespace imlovar::live
