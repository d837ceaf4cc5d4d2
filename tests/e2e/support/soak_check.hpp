// Compares the soak run's final text with what was typed, word by word: every word must be
// there once and in order, either as the converter spells it or as typed (a word the generation
// check left alone), followed by exactly what was typed after it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace imlovar::e2e {

struct ExpectedWord {
  std::string typed;        // the word as the live pipeline saw it
  std::string converted;    // the converter's spelling of `typed`
  std::string ending;       // typed after the word, never changed by a replacement
  bool convertible = true;  // false when the word ends at Return, which never converts
};

// Where the text differs from every allowed reading: the words it covers and what stands there.
struct SoakFault {
  std::size_t first_word = 0;
  std::size_t words = 0;  // 0: text after the last word
  std::string expected;   // the closest allowed reading of the covered words
  std::string found;
  std::size_t lost = 0;            // characters of the reading missing from the text
  std::size_t doubled = 0;         // characters in the text that are not in the reading
  std::size_t reordered = 0;       // characters present in both, in another order
  bool wrongly_converted = false;  // one word, its ending intact, spelled neither way
};

struct SoakCheck {
  std::size_t converted = 0;        // changed by the converter, and changed in the text
  std::size_t left_as_typed = 0;    // changed by the converter, but left by the generation check
  std::size_t unchanged = 0;        // the converter keeps them as they are
  std::size_t ended_by_return = 0;  // convertible words ended by Return, so rightly left as typed
  std::vector<SoakFault> faults;
  std::size_t unchecked_words = 0;  // after a fault the comparison could not get past

  std::size_t lost() const;
  std::size_t doubled() const;
  std::size_t reordered() const;
  std::size_t wrongly_converted() const;
};

SoakCheck check_soak_text(const std::vector<ExpectedWord>& words, const std::string& text);

}  // namespace imlovar::e2e
