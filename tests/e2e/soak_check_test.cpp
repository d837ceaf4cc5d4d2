// The soak run's comparison on made-up texts: what it counts as converted or left as typed, and
// that it finds and sizes up each kind of fault.
#include "support/soak_check.hpp"

#include <gtest/gtest.h>

namespace imlovar::e2e {
namespace {

const std::vector<ExpectedWord> WORDS = {
    {"shahar", "şahar", " ", true},     {"kitob", "kitob", ". ", true},
    {"choy", "çoy", "\n", false},       {"g'isht", "ğişt", " ", true},
    {"Тошкент", "Toşkent", "! ", true}, {"the", "the", " ", true},
};

struct Case {
  const char* name;
  std::string text;
  std::size_t converted, left_as_typed, faults, lost, doubled, reordered, wrongly_converted;
};

class SoakCheckCases : public ::testing::TestWithParam<Case> {};

TEST_P(SoakCheckCases, CountsWordsAndFaults) {
  const auto& c = GetParam();
  const auto check = check_soak_text(WORDS, c.text);
  EXPECT_EQ(check.converted, c.converted);
  EXPECT_EQ(check.left_as_typed, c.left_as_typed);
  EXPECT_EQ(check.faults.size(), c.faults);
  EXPECT_EQ(check.lost(), c.lost);
  EXPECT_EQ(check.doubled(), c.doubled);
  EXPECT_EQ(check.reordered(), c.reordered);
  EXPECT_EQ(check.wrongly_converted(), c.wrongly_converted);
  EXPECT_EQ(check.unchecked_words, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SoakCheckCases,
    ::testing::Values(
        Case{"AllConverted", "şahar kitob. choy\nğişt Toşkent! the ", 3, 0, 0, 0, 0, 0, 0},
        Case{"LeftAsTyped", "shahar kitob. choy\nğişt Тошкент! the ", 1, 2, 0, 0, 0, 0, 0},
        Case{"CharacterLost", "şaha kitob. choy\nğişt Toşkent! the ", 2, 0, 1, 1, 0, 0, 0},
        Case{"CharacterDoubled", "şahar kitob. choy\nğğişt Toşkent! the ", 2, 0, 1, 0, 1, 0, 0},
        Case{"EndingLost", "şaharkitob. choy\nğişt Toşkent! the ", 2, 0, 1, 1, 0, 0, 0},
        Case{"WordDoubled", "şahar şahar kitob. choy\nğişt Toşkent! the ", 3, 0, 1, 0, 6, 0, 0},
        Case{"WordLost", "şahar choy\nğişt Toşkent! the ", 3, 0, 1, 7, 0, 0, 0},
        Case{"KeysSwapped", "şahra kitob. choy\nğişt Toşkent! the ", 2, 0, 1, 0, 0, 1, 0},
        // The next word's first key landed before the replacement's text.
        Case{"KeyOvertakenByTheReplacement", "şahark itob. choy\nğişt Toşkent! the ", 2, 0, 1, 0, 0,
             1, 0},
        Case{"WrongSpelling", "sahar kitob. choy\nğişt Toşkent! the ", 2, 0, 1, 0, 0, 0, 1},
        Case{"TypedInTheWrongGroup", "şahar kitob. choy\nğişt Ещшлуте! the ", 2, 0, 1, 0, 0, 0, 1},
        Case{"ConvertedAtReturn", "şahar kitob. çoy\nğişt Toşkent! the ", 3, 0, 1, 0, 0, 0, 1},
        Case{"TextAfterTheLastWord", "şahar kitob. choy\nğişt Toşkent! the x", 3, 0, 1, 0, 1, 0,
             0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SoakCheck, CountsEachKindOfCorrectWord) {
  const auto check = check_soak_text(WORDS, "shahar kitob. choy\nğişt Toşkent! the ");
  EXPECT_EQ(check.converted, 2u);
  EXPECT_EQ(check.left_as_typed, 1u);
  EXPECT_EQ(check.unchanged, 2u);        // kitob, the
  EXPECT_EQ(check.ended_by_return, 1u);  // choy
}

TEST(SoakCheck, AFaultNamesItsWordsAndTheClosestReading) {
  const auto check = check_soak_text(WORDS, "şahar kitob. choy\nğişşt Toşkent! the ");
  ASSERT_EQ(check.faults.size(), 1u);
  EXPECT_EQ(check.faults[0].first_word, 3u);
  EXPECT_EQ(check.faults[0].words, 1u);
  EXPECT_EQ(check.faults[0].expected, "ğişt ");
  EXPECT_EQ(check.faults[0].found, "ğişşt ");
}

TEST(SoakCheck, StopsWhereTheTextNoLongerReadsAsTheWords) {
  const auto check = check_soak_text(WORDS, "şahar " + std::string(500, 'x'));
  ASSERT_EQ(check.faults.size(), 1u);
  EXPECT_EQ(check.unchecked_words, WORDS.size() - 1);
}

}  // namespace
}  // namespace imlovar::e2e
