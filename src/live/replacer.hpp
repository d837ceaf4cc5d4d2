// Retypes a finished word in the focused application with the host's own synthetic keys.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "live/platform.hpp"

namespace imlovar::live {

// Runs as the events go out, once nothing can stop them any more.
using OnPosting = std::function<void()>;

// Erases `erase_count` characters plus the terminator already typed after them, then types
// `output` and `terminator` (a word ended by a held key has neither to erase nor to type). All or nothing: when any event cannot be made, nothing is posted
// and the word stays as typed. `word_is_current` is asked once every key typed before the burst
// has been seen, and again as the events go out; when it says no (the user typed on), nothing is
// posted, so the burst never erases a newer key. True when the replacement was posted.
bool replace_word(EventPoster& poster, std::size_t erase_count, std::string_view output,
                  char32_t terminator, const std::function<bool()>& word_is_current,
                  const OnPosting& on_posting = {});

// Erases `erase_count` characters (a replacement whose terminator the user has already erased)
// and types `original` back, on the same terms as `replace_word`.
bool revert_replacement(EventPoster& poster, std::size_t erase_count, std::string_view original,
                        const std::function<bool()>& still_current,
                        const OnPosting& on_posting = {});

}  // namespace imlovar::live
