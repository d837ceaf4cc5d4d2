// Replacement bursts against the simulated event system: order, pieces, tags, all or nothing.
#include "platform/macos/event_poster.hpp"

#include <string>

#include "platform/macos/own_events.hpp"
#include "standin_fixture.hpp"

namespace imlovar::platform::macos {
namespace {

using standin::PostedEvent;
using EventPosterTest = StandinTest;

PostedEvent tagged(CGKeyCode key_code, bool down, std::u16string text = {}) {
  return {.location = kCGHIDEventTap,
          .type = down ? kCGEventKeyDown : kCGEventKeyUp,
          .key_code = key_code,
          .user_data = OWN_EVENT_TAG,
          .text = std::move(text),
          .source_state = kCGEventSourceStateHIDSystemState};
}

// What the replacer asks for: `erase` Backspace presses, then the text.
bool prepare_replacement(EventBatch& batch, std::size_t erase, std::string_view text) {
  for (std::size_t i = 0; i < erase; ++i) {
    if (!batch.prepare_key(BACKSPACE_KEY_CODE, true) ||
        !batch.prepare_key(BACKSPACE_KEY_CODE, false)) {
      return false;
    }
  }
  return batch.prepare_text(text);
}

struct PiecesCase {
  const char* name;
  std::string text;                    // UTF-8, as the pipeline hands it over
  std::vector<std::u16string> pieces;  // the Unicode strings of the text events, in order
};

class TextPiecesTest : public StandinTest, public ::testing::WithParamInterface<PiecesCase> {};

TEST_P(TextPiecesTest, BackspacesThenTextInPiecesOfAtMost20UnitsAllTagged) {
  auto batch = EventBatch::open();
  ASSERT_TRUE(batch);
  ASSERT_TRUE(prepare_replacement(*batch, 3, GetParam().text));
  EXPECT_TRUE(standin::posted().empty()) << "nothing goes out before post";
  ASSERT_TRUE(batch->post());

  std::vector<PostedEvent> expected;
  for (int i = 0; i < 3; ++i) {
    expected.push_back(tagged(BACKSPACE_KEY_CODE, true));
    expected.push_back(tagged(BACKSPACE_KEY_CODE, false));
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
                                 {std::u16string(19, u'a'), u"\U0001F600b"}},
                      PiecesCase{"InvalidUtf8", "a\xFF", {u"a\uFFFD"}}),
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
  auto batch = EventBatch::open();
  ASSERT_TRUE(batch);
  ASSERT_TRUE(prepare_replacement(*batch, word.size() + 1, output));
  ASSERT_TRUE(batch->post());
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
    auto batch = EventBatch::open();
    ASSERT_TRUE(batch);
    EXPECT_FALSE(prepare_replacement(*batch, erase, text));
    EXPECT_FALSE(batch->post());
    EXPECT_TRUE(standin::posted().empty());
  }
  // The same burst without a failure goes out whole.
  standin::set_failures({});
  auto batch = EventBatch::open();
  ASSERT_TRUE(batch && prepare_replacement(*batch, erase, text));
  EXPECT_TRUE(batch->post());
  EXPECT_EQ(standin::posted().size(), static_cast<std::size_t>(events));
}

TEST_F(EventPosterTest, NoEventSourceNoBatch) {
  standin::set_failures({.event_source_creation = true});
  EXPECT_EQ(EventBatch::open(), nullptr);
}

TEST_F(EventPosterTest, ABatchLetGoUnpostedPostsNothing) {
  {
    auto batch = EventBatch::open();
    ASSERT_TRUE(batch && prepare_replacement(*batch, 1, "a"));
  }
  EXPECT_TRUE(standin::posted().empty());
}

}  // namespace
}  // namespace imlovar::platform::macos
