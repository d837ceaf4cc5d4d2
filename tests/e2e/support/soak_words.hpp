// The soak run's typing: a seeded stream of mixed words (Uzbek Cyrillic, old Latin, English)
// with punctuation, Return and corrected typos, and how it is handed to xdotool.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace imlovar::e2e {

// Keyboard groups of the `us,uz` layout the run sets up.
enum class KeyGroup : unsigned { Latin = 0, Cyrillic = 1 };

struct SoakWord {
  std::string word;         // as the live pipeline sees it when the word ends (UTF-8)
  std::string typo;         // a letter typed by mistake and erased with BackSpace; empty for none
  std::size_t typo_at = 0;  // characters of `word` typed before the typo
  std::string ending;       // typed after the word: " ", ". ", "!\n" or "\n" (Return)
  KeyGroup group = KeyGroup::Latin;

  // Return right after the word resets the word being typed: it is never converted.
  bool ended_by_return() const { return !ending.empty() && ending[0] == '\n'; }
  std::size_t keys() const;  // key presses, BackSpace and Return included (Shift not)
};

std::vector<SoakWord> soak_words(std::size_t count, unsigned seed);

// Words typed by one `xdotool type`, all of one keyboard group. In `text`, "\b" stands for
// BackSpace and "\r" for Return, as xdotool types them ("\n" would be the Linefeed key).
struct TypingChunk {
  KeyGroup group = KeyGroup::Latin;
  std::size_t words = 0;
  std::size_t keys = 0;
  std::string text;
};

std::vector<TypingChunk> typing_chunks(const std::vector<SoakWord>& words, std::size_t max_words);

}  // namespace imlovar::e2e
