// Replacement bursts against the simulated event system: order, pieces, tags, all or nothing,
// the last currency check, and closing.
#include "platform/macos/event_poster.hpp"

#include <Carbon/Carbon.h>

#include <string>

#include "platform/macos/own_events.hpp"
#include "standin_fixture.hpp"

namespace imlovar::platform::macos {
namespace {

using standin::PostedEvent;

PostedEvent tagged(CGKeyCode key_code, bool down, std::u16string text = {}) {
  return {.location = kCGHIDEventTap,
          .type = down ? kCGEventKeyDown : kCGEventKeyUp,
          .key_code = key_code,
          .user_data = OWN_EVENT_TAG,
          .text = std::move(text),
          .source_state = kCGEventSourceStateHIDSystemState};
}

// What the replacer asks for: `erase` Backspace presses, then the text.
bool add_replacement(live::EventBatch& batch, std::size_t erase, std::string_view text) {
  for (std::size_t i = 0; i < erase; ++i) {
    if (!batch.add_key(live::key::BACKSPACE, true) || !batch.add_key(live::key::BACKSPACE, false)) {
      return false;
    }
  }
  return batch.add_text(text);
}

bool current() { return true; }

class EventPosterTest : public StandinTest {
 protected:
  QuartzPoster poster_;
};

struct PiecesCase {
  const char* name;
  std::string text;                    // UTF-8, as the pipeline hands it over
  std::vector<std::u16string> pieces;  // the Unicode strings of the text events, in order
};

class TextPiecesTest : public EventPosterTest, public ::testing::WithParamInterface<PiecesCase> {};

TEST_P(TextPiecesTest, BackspacesThenTextInPiecesOfAtMost20UnitsAllTagged) {
  auto batch = poster_.open();
  ASSERT_TRUE(batch);
  ASSERT_TRUE(add_replacement(*batch, 3, GetParam().text));
  EXPECT_TRUE(standin::posted().empty()) << "nothing goes out before post";
  ASSERT_TRUE(batch->post(current));

  std::vector<PostedEvent> expected;
  for (int i = 0; i < 3; ++i) {
    expected.push_back(tagged(kVK_Delete, true));
    expected.push_back(tagged(kVK_Delete, false));
  }
  for (const auto& piece : GetParam().pieces) {
    expected.push_back(tagged(TEXT_KEY_CODE, true, piece));
    expected.push_back(tagged(TEXT_KEY_CODE, false));
  }
  EXPECT_EQ(standin::posted(), expected);
}

const std::u16string TWENTY = u"abcdefghijklmnopqrst";

INSTANTIATE_TEST_SUITE_P(
    Texts, TextPiecesTest,
    ::testing::Values(PiecesCase{"Short",
                                 "\xC5\x9F"
                                 "ahar ",
                                 {u"\u015Fahar "}},
                      PiecesCase{"Exactly20", "abcdefghijklmnopqrst", {TWENTY}},
                      PiecesCase{"Of21", "abcdefghijklmnopqrstu", {TWENTY, u"u"}},
                      PiecesCase{"Of45",
                                 std::string(45, 'x'),
                                 {std::u16string(20, u'x'), std::u16string(20, u'x'),
                                  std::u16string(5, u'x')}},
                      // Units 20 and 21 are one character: the first piece ends before it.
                      PiecesCase{"PairAcrossTheLimit",
                                 std::string(19, 'a') + "\xF0\x9F\x98\x80" + "b",
                                 {std::u16string(19, u'a'), u"\U0001F600b"}}),
    [](const auto& info) { return std::string(info.param.name); });

// An application that keeps only 20 units per event still ends up with the whole word.
TEST_F(EventPosterTest, ALongReplacementArrivesWhole) {
  const std::u16string word =
      u"\u0448\u0430\u04B3\u0430\u0440\u043B\u0430\u0440\u0438\u043C\u0438\u0437\u0434\u0430\u0433"
      u"\u0438\u043B\u0430\u0440\u043D\u0438\u043D\u0433";
  for (const char16_t unit : word + u" ")
    standin::press({.key_code = 0, .text = std::u16string(1, unit)});
  const std::string output =
      "\xC5\x9F"
      "aharlarimizdagilarning ";  // 24 units
  auto batch = poster_.open();
  ASSERT_TRUE(batch);
  ASSERT_TRUE(add_replacement(*batch, word.size() + 1, output));
  ASSERT_TRUE(batch->post(current));
  EXPECT_EQ(standin::focused_text(), U"\u015Faharlarimizdagilarning ");
}

// Every event of a replacement, in turn, cannot be made: nothing at all is posted.
TEST_F(EventPosterTest, AnEventThatCannotBeMadeVoidsTheWholeBurst) {
  const std::string text(25, 'x');  // two text pieces
  constexpr std::size_t erase = 2;
  constexpr int events = 2 * erase + 2 * 2;
  for (int failing = 0; failing < events; ++failing) {
    SCOPED_TRACE("event " + std::to_string(failing) + " cannot be made");
    standin::set_failures({.keyboard_event = failing});
    auto batch = poster_.open();
    ASSERT_TRUE(batch);
    EXPECT_FALSE(add_replacement(*batch, erase, text));
    EXPECT_FALSE(batch->post(current));
    EXPECT_TRUE(standin::posted().empty());
  }
  // The same burst without a failure goes out whole.
  standin::set_failures({});
  auto batch = poster_.open();
  ASSERT_TRUE(batch && add_replacement(*batch, erase, text));
  EXPECT_TRUE(batch->post(current));
  EXPECT_EQ(standin::posted().size(), static_cast<std::size_t>(events));
}

TEST_F(EventPosterTest, AKeyCodeNoKeyboardHasVoidsTheBurst) {
  for (const std::int64_t key_code : {std::int64_t{-1}, std::int64_t{0x10000}}) {
    auto batch = poster_.open();
    ASSERT_TRUE(batch && add_replacement(*batch, 1, "a"));
    EXPECT_FALSE(batch->add_key(key_code, true));
    EXPECT_FALSE(batch->post(current));
  }
  EXPECT_TRUE(standin::posted().empty());
}

// The word's currency is asked once, as the burst goes out, after every event was made.
TEST_F(EventPosterTest, TheBurstGoesOutOnlyWhenTheWordIsStillCurrent) {
  for (const bool still_current : {false, true}) {
    SCOPED_TRACE(still_current ? "current" : "typed on");
    standin::reset();
    auto batch = poster_.open();
    ASSERT_TRUE(batch && add_replacement(*batch, 1, "a"));
    int asked = 0;
    EXPECT_EQ(batch->post([&] {
      ++asked;
      EXPECT_TRUE(standin::posted().empty());
      return still_current;
    }),
              still_current);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(standin::posted().size(), still_current ? 4u : 0u);
  }
}

TEST_F(EventPosterTest, NoEventSourceNoBatch) {
  standin::set_failures({.event_source_creation = true});
  EXPECT_EQ(poster_.open(), nullptr);
}

TEST_F(EventPosterTest, ABatchLetGoUnpostedPostsNothing) {
  {
    auto batch = poster_.open();
    ASSERT_TRUE(batch && add_replacement(*batch, 1, "a"));
  }
  EXPECT_TRUE(standin::posted().empty());
}

TEST_F(EventPosterTest, AfterCloseNoBurstGoesOut) {
  auto open_before = poster_.open();
  ASSERT_TRUE(open_before && add_replacement(*open_before, 1, "a"));
  poster_.close();
  EXPECT_EQ(poster_.open(), nullptr);
  EXPECT_FALSE(open_before->post(current));
  EXPECT_TRUE(standin::posted().empty());
}

}  // namespace
}  // namespace imlovar::platform::macos
