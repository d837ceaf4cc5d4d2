#include "live/replacer.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fakes.hpp"

namespace imlovar::live {
namespace {

using fakes::FakePoster;
using fakes::key_down;
using fakes::key_up;
using fakes::Posted;
using fakes::text_event;

std::vector<Posted> backspaces(int presses) {
  std::vector<Posted> events;
  for (int i = 0; i < presses; ++i) {
    events.push_back(key_down(51));
    events.push_back(key_up(51));
  }
  return events;
}

const std::function<bool()> CURRENT = [] { return true; };

std::vector<Posted> then(std::vector<Posted> events, Posted last) {
  events.push_back(std::move(last));
  return events;
}

struct ReplaceCase {
  const char* name;
  std::size_t erase_count;
  std::string output;
  char32_t terminator;
  std::vector<Posted> expected;
};

class ReplaceWordTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceWordTest, ErasesWordAndTerminatorThenTypesOneEvent) {
  FakePoster poster;
  const auto& c = GetParam();
  replace_word(poster, c.erase_count, c.output, c.terminator, CURRENT);
  EXPECT_EQ(poster.posted(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Words, ReplaceWordTest,
                         ::testing::Values(ReplaceCase{"FourToFive", 4, "şahar", U' ',
                                                       then(backspaces(5), text_event("şahar "))},
                                           ReplaceCase{"KeepsFullStop", 6, "özbek", U'.',
                                                       then(backspaces(7), text_event("özbek."))},
                                           ReplaceCase{"EmptyOutputTypesOnlyTheTerminator", 3, "",
                                                       U',', then(backspaces(4), text_event(","))},
                                           ReplaceCase{"NonBmpIsOneBackspace", 2, "a😀", U' ',
                                                       then(backspaces(3), text_event("a😀 "))},
                                           // The held key is typed by its backend afterwards.
                                           ReplaceCase{"HeldKeyLeavesOnlyTheWord", 6, "rahmat",
                                                       HELD_KEY_TERMINATOR,
                                                       then(backspaces(6), text_event("rahmat"))}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReplaceWord, LongOutputGoesOutInOneEvent) {
  FakePoster poster;
  const std::string output(5000, 'x');
  replace_word(poster, 1, output, U'!', CURRENT);
  const auto posted = poster.posted();
  ASSERT_EQ(posted.size(), 5u);
  EXPECT_EQ(posted.back(), text_event(std::string(5000, 'x') + "!"));
}

TEST(ReplaceWord, PostsNothingWithoutAnEventSource) {
  FakePoster poster;
  poster.open_fails = true;
  replace_word(poster, 3, "abc", U' ', CURRENT);
  EXPECT_TRUE(poster.posted().empty());
}

// All or nothing: whichever event cannot be made, nothing at all is posted and the word stays.
TEST(ReplaceWord, AnEventThatCannotBeMadePostsNothing) {
  // Two words' worth: 3 Backspace presses (down and up) and the text, 7 events.
  for (int failing = 0; failing < 7; ++failing) {
    FakePoster poster;
    poster.failing_event = failing;
    EXPECT_FALSE(replace_word(poster, 2, "ab", U' ', CURRENT)) << "failing event " << failing;
    EXPECT_THAT(poster.posted(), ::testing::IsEmpty()) << "failing event " << failing;
  }
  FakePoster poster;
  poster.failing_event = 7;  // past the last event: everything goes out
  EXPECT_TRUE(replace_word(poster, 2, "ab", U' ', CURRENT));
  EXPECT_EQ(poster.posted(), then(backspaces(3), text_event("ab ")));
}

TEST(ReplaceWord, InvalidUtf8OutputIsTypedWithReplacementCharacters) {
  FakePoster poster;
  replace_word(poster, 0, "a\xFF", U' ', CURRENT);
  EXPECT_EQ(poster.posted().back(), text_event("a\uFFFD "));
}

struct GateCase {
  const char* name;
  bool earlier_keys_seen;
  bool word_current;
  bool posts;
};

class ReplaceWordGateTest : public ::testing::TestWithParam<GateCase> {};

TEST_P(ReplaceWordGateTest, PostsOnlyWhenEarlierKeysWereSeenAndTheWordIsStillCurrent) {
  const auto& c = GetParam();
  FakePoster poster;
  poster.on_wait = [&] { return c.earlier_keys_seen; };
  replace_word(poster, 2, "ab", U' ', [&] { return c.word_current; });
  EXPECT_EQ(poster.waits.load(), 1);
  if (c.posts) {
    EXPECT_EQ(poster.posted(), then(backspaces(3), text_event("ab ")));
  } else {
    EXPECT_THAT(poster.posted(), ::testing::IsEmpty());
  }
}

INSTANTIATE_TEST_SUITE_P(Gate, ReplaceWordGateTest,
                         ::testing::Values(GateCase{"SeenAndCurrent", true, true, true},
                                           GateCase{"SeenButTypedOn", true, false, false},
                                           GateCase{"NotConfirmed", false, true, false},
                                           GateCase{"NeitherSeenNorCurrent", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A key typed just before the burst is counted only once the wait is over, so the question
// must come after it.
TEST(ReplaceWord, AsksWhetherTheWordIsCurrentOnlyAfterTheWait) {
  FakePoster poster;
  bool key_typed_before_the_burst_seen = false;
  poster.on_wait = [&] {
    key_typed_before_the_burst_seen = true;
    return true;
  };
  replace_word(poster, 1, "a", U' ', [&] { return !key_typed_before_the_burst_seen; });
  EXPECT_THAT(poster.posted(), ::testing::IsEmpty());
}

}  // namespace
}  // namespace imlovar::live
