// Random key streams through `classify` and `WordBuffer`.
#include <gtest/gtest.h>
#include <utf8.h>

#include <random>
#include <string>

#include "fakes.hpp"
#include "live/key_class.hpp"
#include "live/word_buffer.hpp"
#include "util/utf.hpp"

namespace imlovar::live {
namespace {

bool is_terminator(char32_t c) {
  return c == U' ' || WORD_END_PUNCTUATION.find(c) != std::u32string_view::npos;
}

std::size_t scalars_of(std::string_view text) {
  return static_cast<std::size_t>(utf8::distance(text.begin(), text.end()));
}

class RandomKeys {
 public:
  explicit RandomKeys(std::uint32_t seed) : random_(seed) {}

  std::int64_t key_code() {
    static constexpr std::int64_t RESET_KEYS[] = {
        key::RETURN, key::TAB, key::ESCAPE, key::LEFT, key::HOME, key::PAGE_DOWN, key::F2};
    switch (pick(6)) {
      case 0:
        return key::BACKSPACE;
      case 1:
        return RESET_KEYS[pick(std::size(RESET_KEYS))];
      case 2:
        return static_cast<std::int64_t>(random_());
      default:
        return 0;
    }
  }

  bool modifier() { return pick(20) == 0; }

  // What a backend hands on: UTF-16 from the system, decoded once (unpaired surrogates become
  // U+FFFD), as the macOS tap does.
  std::u32string text() {
    std::u16string units;
    const std::size_t count = pick(10) < 7 ? 1 : pick(12);
    for (std::size_t i = 0; i < count; ++i) units.push_back(unit());
    return util::utf::utf16_to_utf32(units);
  }

 private:
  std::size_t pick(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
  }

  char16_t unit() {
    static constexpr std::u16string_view interesting = u" .,!?;:'-\u00A0\u0085\x7f\x01\u02BB\uFFFD";
    switch (pick(6)) {
      case 0:
        return interesting[pick(interesting.size())];
      case 1:
        return static_cast<char16_t>(0xD800 + pick(0x800));  // any surrogate, paired or not
      case 2:
        return static_cast<char16_t>(0x0400 + pick(0x100));  // Cyrillic
      case 3:
        return static_cast<char16_t>(pick(0x10000));
      default:
        return static_cast<char16_t>(u'a' + pick(26));
    }
  }

  std::mt19937 random_;
};

TEST(RandomKeyStreams, KeepTheWordBuffersPromises) {
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    RandomKeys keys(seed);
    WordBuffer buffer;
    std::size_t words = 0;
    for (int i = 0; i < 5000; ++i) {
      const auto text = keys.text();
      const auto key = classify(keys.key_code(), keys.modifier(), keys.modifier(), text);
      if (auto word = buffer.push(key)) {
        ++words;
        ASSERT_FALSE(word->text.empty());
        ASSERT_TRUE(utf8::is_valid(word->text.begin(), word->text.end()));
        ASSERT_EQ(word->char_count, scalars_of(word->text));
        ASSERT_TRUE(is_terminator(word->terminator));
        ASSERT_TRUE(buffer.empty());
      }
      const auto held = buffer.text();
      ASSERT_TRUE(utf8::is_valid(held.begin(), held.end()));
      for (auto it = held.begin(); it != held.end();) {
        ASSERT_FALSE(is_terminator(utf8::next(it, held.end())));
      }
    }
    EXPECT_GT(words, 0u);  // the streams do reach word ends
  }
}

}  // namespace
}  // namespace imlovar::live
