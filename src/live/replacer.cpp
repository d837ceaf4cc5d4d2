#include "live/replacer.hpp"

#include <string>

#include "util/utf.hpp"

namespace imlovar::live {

bool replace_word(EventPoster& poster, std::size_t erase_count, std::string_view output,
                  char32_t terminator, const std::function<bool()>& word_is_current) {
  const auto batch = poster.open();
  if (!batch) return false;
  if (!batch->wait_for_earlier_keys() || !word_is_current()) return false;
  // One Backspace per character, and one more for the terminator typed after the word.
  for (std::size_t i = 0; i <= erase_count; ++i) {
    if (!batch->add_key(key::BACKSPACE, true) || !batch->add_key(key::BACKSPACE, false)) {
      return false;
    }
  }
  std::string replacement = util::utf::valid_utf8(output);
  util::utf::append_utf8(replacement, terminator);
  if (!batch->add_text(replacement)) return false;
  // Asked once more as the events go out, where the backend counts keys.
  return batch->post(word_is_current);
}

}  // namespace imlovar::live
