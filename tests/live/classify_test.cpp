#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes.hpp"
#include "live/key_class.hpp"
#include "live/word_buffer.hpp"

namespace imlovar::live {
namespace {

struct ClassifyCase {
  const char* name;
  std::int64_t key_code;
  bool command;
  bool control;
  std::u32string text;
  KeyClass expected;
};

class ClassifyTest : public ::testing::TestWithParam<ClassifyCase> {};

TEST_P(ClassifyTest, GivesTheKeysClass) {
  const auto& c = GetParam();
  EXPECT_EQ(classify(c.key_code, c.command, c.control, c.text), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ClassifyTest,
    ::testing::Values(
        ClassifyCase{"Letter", 0, false, false, U"a", KeyClass::Char(U'a')},
        ClassifyCase{"CyrillicLetter", 7, false, false, U"ш", KeyClass::Char(U'ш')},
        ClassifyCase{"NonBmpLetter", 0, false, false, U"𝔸", KeyClass::Char(U'𝔸')},
        ClassifyCase{"Digit", 18, false, false, U"7", KeyClass::Char(U'7')},
        ClassifyCase{"Apostrophe", 39, false, false, U"'", KeyClass::Char(U'\'')},
        ClassifyCase{"ModifierLetterTurnedComma", 0, false, false, U"ʻ", KeyClass::Char(U'ʻ')},
        ClassifyCase{"RightQuote", 0, false, false, U"’", KeyClass::Char(U'’')},
        ClassifyCase{"Hyphen", 27, false, false, U"-", KeyClass::Char(U'-')},
        ClassifyCase{"NoBreakSpace", 0, false, false, U"\u00A0", KeyClass::Char(U'\u00A0')},
        ClassifyCase{"ReplacementCharacter", 0, false, false, U"\uFFFD", KeyClass::Char(U'\uFFFD')},
        ClassifyCase{"Space", 49, false, false, U" ", KeyClass::WordEnd(U' ')},
        ClassifyCase{"SpaceByTextOnly", 0, false, false, U" ", KeyClass::WordEnd(U' ')},
        ClassifyCase{"FullStop", 47, false, false, U".", KeyClass::WordEnd(U'.')},
        ClassifyCase{"Comma", 43, false, false, U",", KeyClass::WordEnd(U',')},
        ClassifyCase{"Exclamation", 0, false, false, U"!", KeyClass::WordEnd(U'!')},
        ClassifyCase{"Question", 0, false, false, U"?", KeyClass::WordEnd(U'?')},
        ClassifyCase{"Semicolon", 0, false, false, U";", KeyClass::WordEnd(U';')},
        ClassifyCase{"Colon", 0, false, false, U":", KeyClass::WordEnd(U':')},
        ClassifyCase{"OtherScriptsFullStopIsAChar", 0, false, false, U"。", KeyClass::Char(U'。')},
        ClassifyCase{"Backspace", 51, false, false, U"", KeyClass::Backspace()},
        ClassifyCase{"BackspaceWhateverTheText", 51, false, false, U"\b", KeyClass::Backspace()},
        ClassifyCase{"CommandBackspaceResets", 51, true, false, U"", KeyClass::Reset()},
        ClassifyCase{"CommandV", 9, true, false, U"v", KeyClass::Reset()},
        ClassifyCase{"ControlA", 0, false, true, U"a", KeyClass::Reset()},
        ClassifyCase{"ControlSpace", 49, false, true, U" ", KeyClass::Reset()},
        ClassifyCase{"Return", 36, false, false, U"\r", KeyClass::Reset()},
        ClassifyCase{"Tab", 48, false, false, U"\t", KeyClass::Reset()},
        ClassifyCase{"Escape", 53, false, false, U"\x1b", KeyClass::Reset()},
        ClassifyCase{"KeypadEnter", 76, false, false, U"\x03", KeyClass::Reset()},
        ClassifyCase{"Home", 115, false, false, U"", KeyClass::Reset()},
        ClassifyCase{"PageUp", 116, false, false, U"", KeyClass::Reset()},
        ClassifyCase{"ForwardDelete", 117, false, false, U"\x7f", KeyClass::Reset()},
        ClassifyCase{"F4", 118, false, false, U"", KeyClass::Reset()},
        ClassifyCase{"End", 119, false, false, U"", KeyClass::Reset()},
        ClassifyCase{"F2", 120, false, false, U"", KeyClass::Reset()},
        ClassifyCase{"PageDown", 121, false, false, U"", KeyClass::Reset()},
        ClassifyCase{"LeftWithText", 123, false, false, U"a", KeyClass::Reset()},
        ClassifyCase{"Right", 124, false, false, U"", KeyClass::Reset()},
        ClassifyCase{"Down", 125, false, false, U"", KeyClass::Reset()},
        ClassifyCase{"Up", 126, false, false, U"", KeyClass::Reset()},
        ClassifyCase{"NoText", 0, false, false, U"", KeyClass::Reset()},
        ClassifyCase{"TwoCharacters", 0, false, false, U"ab", KeyClass::Reset()},
        ClassifyCase{"TwoSpaces", 0, false, false, U"  ", KeyClass::Reset()},
        ClassifyCase{"ControlCharacter", 0, false, false, U"\x01", KeyClass::Reset()},
        ClassifyCase{"Delete", 0, false, false, U"\x7f", KeyClass::Reset()},
        ClassifyCase{"NextLine", 0, false, false, U"\u0085", KeyClass::Reset()},
        ClassifyCase{"LastC1", 0, false, false, U"\u009F", KeyClass::Reset()},
        ClassifyCase{"LoneSurrogate", 0, false, false, std::u32string(1, char32_t{0xD800}),
                     KeyClass::Char(U'\uFFFD')},
        ClassifyCase{"BeyondUnicode", 0, false, false, std::u32string(1, char32_t{0x110000}),
                     KeyClass::Char(U'\uFFFD')}),
    [](const auto& info) { return std::string(info.param.name); });

FinishedWord word(std::string text, std::size_t count, char32_t terminator, char32_t after = 0,
                  bool fresh = true) {
  return FinishedWord{std::move(text), count, terminator, after, fresh};
}

// Feeds keys to a fresh buffer and collects every word it yields.
std::vector<FinishedWord> feed(WordBuffer& buffer, const std::vector<KeyClass>& keys) {
  std::vector<FinishedWord> words;
  for (const auto& key : keys) {
    if (auto finished = buffer.push(key)) words.push_back(std::move(*finished));
  }
  return words;
}

struct BufferCase {
  const char* name;
  std::vector<KeyClass> keys;
  std::vector<FinishedWord> words;
  std::string left;
};

class WordBufferTest : public ::testing::TestWithParam<BufferCase> {};

TEST_P(WordBufferTest, YieldsFinishedWords) {
  WordBuffer buffer;
  EXPECT_EQ(feed(buffer, GetParam().keys), GetParam().words);
  EXPECT_EQ(buffer.text(), GetParam().left);
}

using K = KeyClass;
INSTANTIATE_TEST_SUITE_P(
    Sequences, WordBufferTest,
    ::testing::Values(BufferCase{"WordAndSpace",
                                 {K::Char(U'a'), K::Char(U'b'), K::Char(U'c'), K::WordEnd(U' ')},
                                 {word("abc", 3, U' ')},
                                 ""},
                      BufferCase{"SecondSpaceYieldsNothing",
                                 {K::Char(U'a'), K::WordEnd(U' '), K::WordEnd(U' ')},
                                 {word("a", 1, U' ')},
                                 ""},
                      BufferCase{"BackspaceInside",
                                 {K::Char(U'a'), K::Char(U'b'), K::Backspace(), K::Char(U'c'),
                                  K::WordEnd(U'.')},
                                 {word("ac", 2, U'.')},
                                 ""},
                      BufferCase{"BackspaceOnEmptyDoesNotRestore",
                                 {K::Char(U'x'), K::WordEnd(U' '), K::Backspace(), K::Char(U'y')},
                                 {word("x", 1, U' ')},
                                 "y"},
                      BufferCase{"ApostropheStays",
                                 {K::Char(U'o'), K::Char(U'\''), K::Char(U'z'), K::WordEnd(U' ')},
                                 {word("o'z", 3, U' ')},
                                 ""},
                      BufferCase{"CyrillicCountsCharacters",
                                 {K::Char(U'ш'), K::Char(U'а'), K::Char(U'ҳ'), K::Char(U'а'),
                                  K::Char(U'р'), K::WordEnd(U',')},
                                 {word("шаҳар", 5, U',')},
                                 ""},
                      BufferCase{"NonBmpCountsOnce",
                                 {K::Char(U'a'), K::Char(U'😀'), K::WordEnd(U'!')},
                                 {word("a😀", 2, U'!')},
                                 ""},
                      BufferCase{"BackspaceRemovesAWholeNonBmpCharacter",
                                 {K::Char(U'a'), K::Char(U'😀'), K::Backspace()},
                                 {},
                                 "a"},
                      BufferCase{"ResetDropsThePartialWord",
                                 {K::Char(U'a'), K::Char(U'b'), K::Reset(), K::WordEnd(U' ')},
                                 {},
                                 ""},
                      BufferCase{"WordsInARow",
                                 {K::Char(U'a'), K::WordEnd(U' '), K::Char(U'b'), K::WordEnd(U'?')},
                                 {word("a", 1, U' '), word("b", 1, U'?', 0, false)},
                                 ""},
                      // What the word guard needs: "ru" of "mail.ru" came right after a full
                      // stop; a space, a Backspace or a reset in between forgets it.
                      BufferCase{"PunctuationRightBefore",
                                 {K::Char(U'm'), K::WordEnd(U'.'), K::Char(U'r'), K::WordEnd(U' '),
                                  K::Char(U'a'), K::WordEnd(U':'), K::WordEnd(U' '), K::Char(U'b'),
                                  K::WordEnd(U' ')},
                                 {word("m", 1, U'.'), word("r", 1, U' ', U'.', false),
                                  word("a", 1, U':', 0, false), word("b", 1, U' ', 0, false)},
                                 ""},
                      BufferCase{"BackspaceForgetsThePunctuation",
                                 {K::Char(U'm'), K::WordEnd(U'.'), K::Backspace(), K::Char(U'r'),
                                  K::WordEnd(U' ')},
                                 {word("m", 1, U'.'), word("r", 1, U' ', 0, false)},
                                 ""},
                      BufferCase{"ResetStartsAFreshField",
                                 {K::Char(U'a'), K::WordEnd(U'.'), K::Reset(), K::Char(U'b'),
                                  K::WordEnd(U' '), K::Char(U'c'), K::WordEnd(U' ')},
                                 {word("a", 1, U'.'), word("b", 1, U' '), word("c", 1, U' ', 0, false)},
                                 ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace imlovar::live
