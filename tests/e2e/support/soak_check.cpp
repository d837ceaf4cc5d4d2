#include "support/soak_check.hpp"

#include <utf8.h>

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

namespace imlovar::e2e {
namespace {

// How far past a fault the comparison looks for the text to read right again.
constexpr std::size_t RESYNC_WORDS = 20;
constexpr std::size_t RESYNC_CHARS = 400;
// Words in a row that must read right for the comparison to go on after a fault.
constexpr std::size_t RESYNC_RUN = 3;
// Readings tried word by word for a fault over at most this many words.
constexpr std::size_t MIXED_READINGS_UP_TO = 4;
constexpr std::size_t SHOWN_CHARS = 120;

struct Word32 {
  std::u32string typed;      // with its ending
  std::u32string converted;  // with its ending
  std::size_t ending = 0;
  bool may_convert = false;  // convertible, and the converter changes it
};

enum class Reading { None, Typed, Converted };

bool starts_at(const std::u32string& text, std::size_t pos, const std::u32string& part) {
  return !part.empty() && text.compare(pos, part.size(), part) == 0;
}

Reading reading_at(const Word32& word, const std::u32string& text, std::size_t pos) {
  if (word.may_convert && starts_at(text, pos, word.converted)) return Reading::Converted;
  if (starts_at(text, pos, word.typed)) return Reading::Typed;
  return Reading::None;
}

std::size_t length_of(const Word32& word, Reading reading) {
  return reading == Reading::Converted ? word.converted.size() : word.typed.size();
}

// Whether `run` words from `first` read right one after the other from `pos`.
bool reads_from(const std::vector<Word32>& words, std::size_t first, std::size_t pos,
                const std::u32string& text) {
  for (std::size_t i = first; i < std::min(words.size(), first + RESYNC_RUN); ++i) {
    const Reading reading = reading_at(words[i], text, pos);
    if (reading == Reading::None) return false;
    pos += length_of(words[i], reading);
  }
  return true;
}

// The first word after `word` that, with the words after it, reads right again, and where.
std::optional<std::pair<std::size_t, std::size_t>> resync(const std::vector<Word32>& words,
                                                          std::size_t word, std::size_t pos,
                                                          const std::u32string& text) {
  for (std::size_t next = word + 1; next <= std::min(words.size(), word + RESYNC_WORDS); ++next) {
    if (next == words.size()) {
      if (text.size() - pos <= RESYNC_CHARS) return std::pair(next, text.size());
      break;
    }
    for (std::size_t at = pos; at <= std::min(text.size(), pos + RESYNC_CHARS); ++at) {
      if (reads_from(words, next, at, text)) return std::pair(next, at);
    }
  }
  return std::nullopt;
}

// Characters of `expected` missing from `found` and characters of `found` not in `expected`,
// by the longest common subsequence.
std::pair<std::u32string, std::u32string> difference(const std::u32string& expected,
                                                     const std::u32string& found) {
  const std::size_t n = expected.size(), m = found.size();
  std::vector<std::vector<std::size_t>> common(n + 1, std::vector<std::size_t>(m + 1, 0));
  for (std::size_t i = n; i-- > 0;) {
    for (std::size_t j = m; j-- > 0;) {
      common[i][j] = expected[i] == found[j] ? common[i + 1][j + 1] + 1
                                             : std::max(common[i + 1][j], common[i][j + 1]);
    }
  }
  std::u32string missing, extra;
  std::size_t i = 0, j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && expected[i] == found[j]) {
      ++i, ++j;
    } else if (j == m || (i < n && common[i + 1][j] >= common[i][j + 1])) {
      missing += expected[i++];
    } else {
      extra += found[j++];
    }
  }
  return {missing, extra};
}

std::u32string reading_text(const std::vector<Word32>& words, std::size_t first, std::size_t count,
                            unsigned converted_mask, bool all_converted) {
  std::u32string out;
  for (std::size_t k = 0; k < count; ++k) {
    const auto& word = words[first + k];
    const bool converted = all_converted || (converted_mask >> k & 1U);
    out += converted && word.may_convert ? word.converted : word.typed;
  }
  return out;
}

std::string shown(const std::u32string& text) {
  return utf8::utf32to8(text.substr(0, SHOWN_CHARS)) + (text.size() > SHOWN_CHARS ? "..." : "");
}

bool same_letters(std::u32string a, std::u32string b) {
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  return a == b;
}

// Sizes up the text that stands where words [first, first + count) should.
SoakFault fault_over(const std::vector<Word32>& words, std::size_t first, std::size_t count,
                     const std::u32string& found) {
  // The closest reading: every mix of the words' spellings for a few words, else all one way.
  std::vector<std::u32string> readings;
  if (count <= MIXED_READINGS_UP_TO) {
    for (unsigned mask = 0; mask < (1U << count); ++mask) {
      readings.push_back(reading_text(words, first, count, mask, false));
    }
  } else {
    readings.push_back(reading_text(words, first, count, 0, false));
    readings.push_back(reading_text(words, first, count, 0, true));
  }
  SoakFault fault{first, count, {}, shown(found)};
  std::optional<std::pair<std::u32string, std::u32string>> best;
  const std::u32string* best_reading = nullptr;
  for (const auto& reading : readings) {
    auto diff = difference(reading, found);
    if (!best ||
        diff.first.size() + diff.second.size() < best->first.size() + best->second.size()) {
      best = std::move(diff);
      best_reading = &reading;
    }
  }
  fault.expected = shown(*best_reading);
  std::map<char32_t, std::size_t> missing;
  for (const char32_t c : best->first) ++missing[c];
  for (const char32_t c : best->second) {
    if (missing[c] > 0) {
      --missing[c];
      ++fault.reordered;
    }
  }
  fault.lost = best->first.size() - fault.reordered;
  fault.doubled = best->second.size() - fault.reordered;
  if (count == 1) {
    // A word retyped in a wrong spelling: its ending is intact, and the word has as many letters
    // as one of its spellings but not the same letters, or it was converted when it must not be.
    const auto& word = words[first];
    const std::u32string end = word.typed.substr(word.typed.size() - word.ending);
    if (found.size() > end.size() &&
        found.compare(found.size() - end.size(), end.size(), end) == 0) {
      const std::u32string letters = found.substr(0, found.size() - end.size());
      const std::u32string typed = word.typed.substr(0, word.typed.size() - end.size());
      const std::u32string converted = word.converted.substr(0, word.converted.size() - end.size());
      if (!word.may_convert && letters == converted) {
        fault.wrongly_converted = true;
      } else {
        const bool same_length = letters.size() == typed.size() ||
                                 (word.may_convert && letters.size() == converted.size());
        fault.wrongly_converted = same_length && !same_letters(letters, typed) &&
                                  (!word.may_convert || !same_letters(letters, converted));
      }
    }
  }
  return fault;
}

}  // namespace

std::size_t SoakCheck::lost() const {
  std::size_t total = 0;
  for (const auto& fault : faults) total += fault.wrongly_converted ? 0 : fault.lost;
  return total;
}

std::size_t SoakCheck::doubled() const {
  std::size_t total = 0;
  for (const auto& fault : faults) total += fault.wrongly_converted ? 0 : fault.doubled;
  return total;
}

std::size_t SoakCheck::reordered() const {
  std::size_t total = 0;
  for (const auto& fault : faults) total += fault.wrongly_converted ? 0 : fault.reordered;
  return total;
}

std::size_t SoakCheck::wrongly_converted() const {
  return static_cast<std::size_t>(
      std::count_if(faults.begin(), faults.end(),
                    [](const SoakFault& fault) { return fault.wrongly_converted; }));
}

SoakCheck check_soak_text(const std::vector<ExpectedWord>& expected, const std::string& text_utf8) {
  std::vector<Word32> words;
  for (const auto& word : expected) {
    const std::u32string ending = utf8::utf8to32(word.ending);
    words.push_back({utf8::utf8to32(word.typed) + ending, utf8::utf8to32(word.converted) + ending,
                     ending.size(), word.convertible && word.converted != word.typed});
  }
  const std::u32string text = utf8::utf8to32(text_utf8);
  SoakCheck check;
  std::size_t pos = 0;
  for (std::size_t i = 0; i < words.size();) {
    const Reading reading = reading_at(words[i], text, pos);
    if (reading != Reading::None) {
      const auto& word = expected[i];
      if (reading == Reading::Converted) {
        ++check.converted;
      } else if (word.converted == word.typed) {
        ++check.unchanged;
      } else if (!word.convertible) {
        ++check.ended_by_return;
      } else {
        ++check.left_as_typed;
      }
      pos += length_of(words[i], reading);
      ++i;
      continue;
    }
    const auto next = resync(words, i, pos, text);
    if (!next) {
      SoakFault fault{i, words.size() - i, "(the comparison lost its place)",
                      shown(text.substr(pos))};
      check.faults.push_back(std::move(fault));
      check.unchecked_words = words.size() - i;
      return check;
    }
    check.faults.push_back(
        fault_over(words, i, next->first - i, text.substr(pos, next->second - pos)));
    i = next->first;
    pos = next->second;
  }
  if (pos < text.size()) {
    SoakFault fault{words.size(), 0, "", shown(text.substr(pos))};
    fault.doubled = text.size() - pos;
    check.faults.push_back(std::move(fault));
  }
  return check;
}

}  // namespace imlovar::e2e
