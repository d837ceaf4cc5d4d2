#include "live/replacer.hpp"

#include <string>

#include "live/word_buffer.hpp"
#include "util/utf.hpp"

namespace imlovar::live {
namespace {

// One Backspace per character erased, then the text; all of it or nothing.
bool post_edit(EventPoster& poster, std::size_t erase_count, std::string_view text,
               const std::function<bool()>& still_current, const OnPosting& on_posting) {
  const auto batch = poster.open();
  if (!batch) return false;
  if (!batch->wait_for_earlier_keys() || !still_current()) return false;
  for (std::size_t i = 0; i < erase_count; ++i) {
    if (!batch->add_key(key::BACKSPACE, true) || !batch->add_key(key::BACKSPACE, false)) {
      return false;
    }
  }
  if (!text.empty() && !batch->add_text(text)) return false;
  // Asked once more as the events go out, where the backend counts keys.
  return batch->post([&] {
    if (!still_current()) return false;
    if (on_posting) on_posting();
    return true;
  });
}

}  // namespace

bool replace_word(EventPoster& poster, std::size_t erase_count, std::string_view output,
                  char32_t terminator, const std::function<bool()>& word_is_current,
                  const OnPosting& on_posting) {
  std::string replacement = util::utf::valid_utf8(output);
  // A held key is not in the text yet: only the word's characters go.
  if (terminator == HELD_KEY_TERMINATOR) {
    return post_edit(poster, erase_count, replacement, word_is_current, on_posting);
  }
  util::utf::append_utf8(replacement, terminator);
  // The characters of the word, and the terminator typed after it.
  return post_edit(poster, erase_count + 1, replacement, word_is_current, on_posting);
}

bool revert_replacement(EventPoster& poster, std::size_t erase_count, std::string_view original,
                        const std::function<bool()>& still_current, const OnPosting& on_posting) {
  return post_edit(poster, erase_count, util::utf::valid_utf8(original), still_current, on_posting);
}

}  // namespace imlovar::live
