#include "support/soak_words.hpp"

#include <utf8.h>

#include <random>
#include <string_view>

namespace imlovar::e2e {
namespace {

// Uzbek in Cyrillic: every letter is on the uz keyboard group.
const std::vector<std::string_view> CYRILLIC = {
    "шаҳар",  "китоб",  "мактаб", "ўзбек",  "қишлоқ", "бола",    "ғишт",   "яхши",     "чироқ",
    "иш",     "сув",    "нон",    "дарё",   "тоғ",    "ёз",      "қиш",    "баҳор",    "куз",
    "одам",   "ота",    "она",    "ака",    "ука",    "сингил",  "ўқувчи", "ўқитувчи", "дарс",
    "кўча",   "уй",     "эшик",   "дераза", "юлдуз",  "ой",      "қуёш",   "ер",       "осмон",
    "денгиз", "ҳаво",   "ёмғир",  "қор",    "шамол",  "тил",     "сўз",    "гап",      "ҳарф",
    "вақт",   "соат",   "кун",    "тун",    "йил",    "ҳафта",   "оила",   "дўст",     "ватан",
    "халқ",   "меҳнат", "ҳаёт",   "юрак",   "кўз",    "қўл",     "оёқ",    "бош",      "маъно",
    "шеър",   "биз",    "сиз",    "улар",   "бу",     "шу",      "ва",     "лекин",    "чунки",
    "агар",   "ҳам",    "жуда",   "катта",  "кичик",  "янги",    "эски",   "оқ",       "қора",
    "қизил",  "яшил",   "сариқ",  "тез",    "секин",  "ёрдам",   "цирк",   "концерт",  "ёлғиз",
    "мева",   "олма",   "узум",   "анор",   "пахта",  "ғалаба",  "қалам",  "дафтар",   "журнал",
    "тарих",  "мусиқа", "театр",  "бозор",  "дўкон",  "маҳалла", "ҳовли",  "боғ",      "гул",
    "дарахт", "тупроқ", "тош",    "темир",  "олтин",  "пул",     "қонун",  "давлат",   "ёшлар",
    "эълон",  "объект", "ўғил",   "қизлар", "ишчи",   "чиқиш",   "ечим",   "мустақил", "юриш",
    "цех",    "съезд",
};
const std::vector<std::string_view> CYRILLIC_NAMES = {"Тошкент",  "Самарқанд", "Бухоро",
                                                      "Хива",     "Андижон",   "Фарғона",
                                                      "Наманган", "Нукус",     "Ўзбекистон"};

// The old Latin orthography, with the ASCII apostrophe and now and then the grave accent.
const std::vector<std::string_view> OLD_LATIN = {
    "shahar",   "o'zbek",   "g'isht",     "choy",       "qishloq",   "yaxshi",  "chiroq",
    "ish",      "kitob",    "bola",       "maktab",     "sharq",     "shamol",  "cho'l",
    "oshxona",  "shirin",   "bosh",       "tosh",       "qish",      "kecha",   "chiqish",
    "uchun",    "hech",     "ichida",     "o'rta",      "g'arb",     "o'g'il",  "yig'ilish",
    "so'ng",    "ko'cha",   "bo'ladi",    "qachon",     "nima",      "kim",     "qayer",
    "men",      "sen",      "biz",        "qo'l",       "ko'z",      "so'z",    "to'g'ri",
    "bog'",     "tog'",     "yo'l",       "o'qituvchi", "g`alaba",   "o`qish",  "g'ildirak",
    "o'n",      "cho'ntak", "shoshilmoq", "bog'cha",    "chaqaloq",  "qushcha", "ishchi",
    "tashqari", "o'quvchi", "choyxona",   "ertaga",     "kechqurun", "og'ir",   "sho'rva",
};
const std::vector<std::string_view> OLD_LATIN_NAMES = {"O'zbekiston", "Toshkent",   "Farg'ona",
                                                       "Qo'qon",      "Buxoro",     "Samarqand",
                                                       "Xorazm",      "Shahrisabz", "Chirchiq"};

const std::vector<std::string_view> ENGLISH = {
    "check",  "English", "the",    "window", "computer", "shell",  "school", "teacher",  "change",
    "much",   "which",   "show",   "fish",   "chat",     "cash",   "push",   "keyboard", "layout",
    "letter", "mouse",   "screen", "button", "open",     "close",  "save",   "file",     "text",
    "word",   "is",      "a",      "of",     "and",      "to",     "in",     "for",      "with",
    "this",   "that",    "from",   "have",   "will",     "should", "could",  "would",    "typing",
    "fast",   "slow",    "enough", "each",   "both",     "watch",  "match",  "short",    "rush",
};

const std::u32string CYRILLIC_TYPOS = U"абвгдежзийклмнопрстуфхчшэюяўқғҳ";
const std::u32string LATIN_TYPOS = U"abdefghijklmnopqrstuvxyz";
const std::u32string_view WORD_END_PUNCTUATION = U".,!?;:";

char32_t upper(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 32;
  if (c >= U'а' && c <= U'я') return c - 32;
  switch (c) {
    case U'ё':
      return U'Ё';
    case U'ў':
      return U'Ў';
    case U'қ':
      return U'Қ';
    case U'ғ':
      return U'Ғ';
    case U'ҳ':
      return U'Ҳ';
    default:
      return c;
  }
}

std::u32string to32(std::string_view utf8) { return utf8::utf8to32(utf8); }
std::string to8(const std::u32string& utf32) { return utf8::utf32to8(utf32); }

class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  std::vector<SoakWord> words(std::size_t count) {
    std::vector<SoakWord> out;
    bool sentence_start = true;
    while (out.size() < count) {
      // People write a few words in one script before switching.
      const unsigned language = pick(10) < 4 ? 0 : (pick(10) < 7 ? 1 : 2);
      const std::size_t run = 1 + pick(8);
      for (std::size_t i = 0; i < run && out.size() < count; ++i) {
        out.push_back(word(language, sentence_start));
        const char end = out.back().ending[0];
        sentence_start = end == '.' || end == '!' || end == '?' || end == '\n';
      }
    }
    return out;
  }

 private:
  std::size_t pick(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
  }

  template <typename List>
  std::u32string from(const List& list) {
    return to32(list[pick(list.size())]);
  }

  SoakWord word(unsigned language, bool sentence_start) {
    SoakWord out;
    out.group = language == 0 ? KeyGroup::Cyrillic : KeyGroup::Latin;
    std::u32string text;
    if (language != 2 && pick(12) == 0) {
      text = language == 0 ? from(CYRILLIC_NAMES) : from(OLD_LATIN_NAMES);
    } else {
      text = language == 0 ? from(CYRILLIC) : language == 1 ? from(OLD_LATIN) : from(ENGLISH);
      if (pick(40) == 0) {
        for (auto& c : text) c = upper(c);
      } else if (sentence_start) {
        text[0] = upper(text[0]);
      }
    }
    out.word = to8(text);
    if (pick(12) == 0) {
      const auto& letters = out.group == KeyGroup::Cyrillic ? CYRILLIC_TYPOS : LATIN_TYPOS;
      out.typo = to8(std::u32string(1, letters[pick(letters.size())]));
      out.typo_at = pick(text.size());
    }
    const std::size_t end = pick(100);
    const std::string punctuation =
        to8(std::u32string(1, WORD_END_PUNCTUATION[pick(WORD_END_PUNCTUATION.size())]));
    if (end < 70) {
      out.ending = " ";
    } else if (end < 90) {
      out.ending = punctuation + " ";
    } else if (end < 95) {
      out.ending = punctuation + "\n";
    } else {
      out.ending = "\n";
    }
    return out;
  }

  std::mt19937 random_;
};

}  // namespace

std::size_t SoakWord::keys() const {
  return utf8::distance(word.begin(), word.end()) + (typo.empty() ? 0 : 2) +
         utf8::distance(ending.begin(), ending.end());
}

std::vector<SoakWord> soak_words(std::size_t count, unsigned seed) {
  return Generator(seed).words(count);
}

std::vector<TypingChunk> typing_chunks(const std::vector<SoakWord>& words, std::size_t max_words) {
  std::vector<TypingChunk> chunks;
  for (const auto& word : words) {
    if (chunks.empty() || chunks.back().group != word.group || chunks.back().words == max_words) {
      chunks.push_back({word.group, 0, 0, {}});
    }
    auto& chunk = chunks.back();
    ++chunk.words;
    chunk.keys += word.keys();
    const std::u32string text = to32(word.word);
    if (word.typo.empty()) {
      chunk.text += word.word;
    } else {
      chunk.text +=
          to8(text.substr(0, word.typo_at)) + word.typo + "\b" + to8(text.substr(word.typo_at));
    }
    for (const char c : word.ending) chunk.text += c == '\n' ? '\r' : c;
  }
  return chunks;
}

}  // namespace imlovar::e2e
