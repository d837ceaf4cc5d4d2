#include "live/replacer.hpp"

#include <utf8.h>

#include <string>

#include "live/keytap.hpp"
#include "live/utf.hpp"

namespace imlovar::live {

bool replace_word(EventPoster& poster, std::size_t erase_count, std::string_view output,
                  char32_t terminator, const std::function<bool()>& word_is_current) {
  const auto batch = poster.open();
  if (!batch) return false;
  if (!batch->wait_for_earlier_keys() || !word_is_current()) return false;
  // One Backspace per character, and one more for the terminator typed after the word.
  for (std::size_t i = 0; i <= erase_count; ++i) {
    if (!batch->add_key(BACKSPACE_KEY_CODE, true) || !batch->add_key(BACKSPACE_KEY_CODE, false)) {
      return false;
    }
  }
  std::string replacement;
  utf8::replace_invalid(output.begin(), output.end(), std::back_inserter(replacement),
                        utf::REPLACEMENT_CHARACTER);
  utf::append_utf8(replacement, terminator);
  if (!batch->add_text(replacement)) return false;
  batch->post();
  return true;
}

}  // namespace imlovar::live
