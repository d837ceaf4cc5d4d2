#include "live/replacer.hpp"

#include <string>

#include "live/keytap.hpp"
#include "live/utf.hpp"

namespace imlovar::live {

void replace_word(EventPoster& poster, std::size_t erase_count, std::string_view output,
                  char32_t terminator, const std::function<bool()>& word_is_current) {
  const auto batch = poster.open();
  if (!batch) return;
  if (!batch->wait_for_earlier_keys() || !word_is_current()) return;
  // One Backspace per character, and one more for the terminator typed after the word.
  const auto backspace = [&batch] {
    batch->key(BACKSPACE_KEY_CODE, true);
    batch->key(BACKSPACE_KEY_CODE, false);
  };
  for (std::size_t i = 0; i < erase_count; ++i) backspace();
  backspace();
  std::string replacement(output);
  utf::append_utf8(replacement, terminator);
  batch->text(utf::to_utf16(replacement));
}

}  // namespace imlovar::live
