// When the engine may edit a field: the client's report of the text before its cursor must show
// every key typed since the field's reset applied, and nothing after it.
#include "platform/ibus/field_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace imlovar::platform::ibus {
namespace {

using live::KeyClass;

// Keys as the engine sees them: letters, a space or punctuation ending a word.
void type(FieldText& field, std::u32string_view text) {
  for (const char32_t c : text) {
    const bool ends = c == U' ' || live::WORD_END_PUNCTUATION.find(c) != std::u32string_view::npos;
    field.key(ends ? KeyClass::WordEnd(c) : KeyClass::Char(c));
  }
}

TEST(FieldText, AReportAfterTheLastKeyThatShowsItConfirms) {
  FieldText field;
  field.surrounding(U"Bu ", false);
  type(field, U"шаҳар ");
  EXPECT_FALSE(field.confirms_last(6));  // the report came before the keys
  field.surrounding(U"Bu шаҳар ", false);
  EXPECT_TRUE(field.confirms_last(6));
}

TEST(FieldText, AClientStillKeysBehindDoesNotConfirm) {
  struct Case {
    std::u32string typed;
    std::u32string report;  // before the cursor, sent after the last key
    bool selection;
    std::size_t erase;  // the last word and its terminator
    bool confirms;
  };
  const Case cases[] = {
      {U"shahar ", U"shahar ", false, 7, true},
      {U"shahar ", U"shaha", false, 7, false},  // two keys still to come
      {U"shahar ", U"", false, 7, false},
      {U"shahar ", U"shahar", false, 7, false},  // the terminator still to come
      {U"shahar ", U"shahar ", true, 7, false},  // a selection would be replaced by the commit
      {U"shahar ", U"x shahar ", false, 7, true},
      // The same word twice: a client that shows only the first must not pass for the second.
      {U"uy uy ", U"uy ", false, 3, false},
      {U"uy uy ", U"uy uy ", false, 3, true},
  };
  for (const auto& c : cases) {
    FieldText field;
    type(field, c.typed);
    field.surrounding(c.report, c.selection);
    EXPECT_EQ(field.confirms_last(c.erase), c.confirms)
        << "typed " << c.typed.size() << ", report " << c.report.size();
  }
}

TEST(FieldText, BackSpaceTakesBackWhatWasTypedAndOtherKeysReset) {
  FieldText field;
  type(field, U"shahqr");
  field.key(KeyClass::Backspace());
  field.key(KeyClass::Backspace());
  type(field, U"ar ");
  EXPECT_EQ(field.typed(), U"shahar ");
  field.key(KeyClass::Reset());  // an arrow key: the caret may be anywhere now
  EXPECT_EQ(field.typed(), U"");
  field.key(KeyClass::Backspace());  // erases what was there before, which was never seen
  type(field, U"uy ");
  EXPECT_EQ(field.typed(), U"uy ");
  EXPECT_TRUE(field.typed_at_least(3));
  EXPECT_FALSE(field.typed_at_least(4));
}

TEST(FieldText, AResetForgetsTheWordSoItIsNeverErasedElsewhere) {
  FieldText field;
  type(field, U"sha");
  field.reset();  // the user clicked somewhere else and finished the word there
  type(field, U"har ");
  field.surrounding(U"har ", false);
  EXPECT_FALSE(field.typed_at_least(7));
  EXPECT_FALSE(field.confirms_last(7));
}

TEST(FieldText, OurOwnEditWaitsForTheClientsNextReport) {
  FieldText field;
  type(field, U"shahar ");
  field.surrounding(U"shahar ", false);
  ASSERT_TRUE(field.confirms_last(7));
  field.replaced(7, U"şahar ");
  EXPECT_EQ(field.typed(), U"şahar ");
  type(field, U"уй ");
  field.surrounding(U"shahar уй ", false);  // a report from before the edit was applied
  EXPECT_FALSE(field.confirms_last(3));
  field.surrounding(U"şahar уй ", false);
  EXPECT_TRUE(field.confirms_last(3));
}

TEST(FieldText, OnlyTheLastKeptCharactersAreCompared) {
  FieldText field;
  const std::u32string long_run(FieldText::KEPT_CHARS * 3, U'a');
  type(field, long_run);
  type(field, U" uy ");
  EXPECT_EQ(field.typed().size(), FieldText::KEPT_CHARS);
  // Clients report a window around the cursor, shorter than everything in the field.
  field.surrounding(std::u32string(FieldText::KEPT_CHARS, U'a') + U" uy ", false);
  EXPECT_TRUE(field.confirms_last(3));
}

}  // namespace
}  // namespace imlovar::platform::ibus
