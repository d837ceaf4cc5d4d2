// When the engine may edit a field: the client's report of the text before its cursor must show
// every key typed since the field's reset applied, and nothing after it; and whether an erase
// took hold exactly, whichever way the client counts.
#include "platform/ibus/field_text.hpp"

#include <gtest/gtest.h>

#include <string>

#include "util/utf.hpp"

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

std::string utf8(std::u32string_view text) {
  std::string out;
  for (const char32_t c : text) util::utf::append_utf8(out, c);
  return out;
}

// A report as IBus means it: the text before the cursor, the cursor at its end, counted in
// characters.
void report(FieldText& field, std::u32string_view before, bool selection = false) {
  field.surrounding(utf8(before), before.size(), selection ? 0 : before.size());
}

// The same, from a client that counts bytes (as GNOME 43 passes them on).
void report_in_bytes(FieldText& field, std::u32string_view before, std::u32string_view after = U"") {
  const std::string text = utf8(before) + utf8(after);
  const std::size_t cursor = utf8(before).size();
  field.surrounding(text, cursor, cursor);
}

TEST(FieldText, AReportAfterTheLastKeyThatShowsItConfirms) {
  FieldText field;
  report(field, U"Bu ");
  type(field, U"шаҳар ");
  EXPECT_FALSE(field.confirms_last(6));  // the report came before the keys
  report(field, U"Bu шаҳар ");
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
    report(field, c.report, c.selection);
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

// A client that reports its text only before each key (GTK's IBus module) tells that it has
// applied the user's BackSpace by resetting: the report before the BackSpace, less one
// character, is then the text before the cursor; only then.
TEST(FieldText, ABackSpaceTheClientAppliedTakesOneCharacterFromTheReportBeforeIt) {
  struct Case {
    const char* what;
    std::u32string before_key;  // the report right before the BackSpace ("-": none since typing)
    std::u32string after_key;   // a report after it ("-": none)
    bool applied;
    bool confirms;  // «shahar» after the BackSpace
  };
  const Case cases[] = {
      {"report, BackSpace, reset", U"Bu shahar ", U"-", true, true},
      {"no report since the last letters", U"-", U"-", false, false},
      {"the client reported after the BackSpace", U"Bu shahar ", U"Bu shahar ", false, false},
      {"nothing before the cursor", U"", U"-", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FieldText field;
    report(field, U"Bu ");
    type(field, U"shahar ");
    if (c.before_key != U"-") report(field, c.before_key);
    field.key(KeyClass::Backspace());
    if (c.after_key != U"-") report(field, c.after_key);
    EXPECT_EQ(field.backspace_applied(), c.applied);
    EXPECT_EQ(field.confirms_last(6), c.confirms);
    EXPECT_FALSE(field.backspace_applied());  // once only
  }
}

TEST(FieldText, AResetForgetsTheWordSoItIsNeverErasedElsewhere) {
  FieldText field;
  type(field, U"sha");
  field.reset();  // the user clicked somewhere else and finished the word there
  type(field, U"har ");
  report(field, U"har ");
  EXPECT_FALSE(field.typed_at_least(7));
  EXPECT_FALSE(field.confirms_last(7));
}

TEST(FieldText, OurOwnEditWaitsForTheClientsNextReport) {
  FieldText field;
  type(field, U"shahar ");
  report(field, U"shahar ");
  ASSERT_TRUE(field.confirms_last(7));
  field.replaced(7, U"şahar ");
  EXPECT_EQ(field.typed(), U"şahar ");
  type(field, U"уй ");
  report(field, U"shahar уй ");  // a report from before the edit was applied
  EXPECT_FALSE(field.confirms_last(3));
  report(field, U"şahar уй ");
  EXPECT_TRUE(field.confirms_last(3));
}

TEST(FieldText, OnlyTheLastKeptCharactersAreCompared) {
  FieldText field;
  const std::u32string long_run(FieldText::KEPT_CHARS * 3, U'a');
  type(field, long_run);
  type(field, U" uy ");
  EXPECT_EQ(field.typed().size(), FieldText::KEPT_CHARS);
  // Clients report a window around the cursor, shorter than everything in the field.
  report(field, std::u32string(FieldText::KEPT_CHARS, U'a') + U" uy ");
  EXPECT_TRUE(field.confirms_last(3));
}

TEST(FieldText, AClientCountingBytesConfirmsAndIsToldApart) {
  struct Case {
    std::u32string typed;
    std::u32string before;  // reported with the cursor in bytes
    std::u32string after;
    std::size_t erase;
    FieldText::Unit unit;
  };
  const Case cases[] = {
      // «шаҳар » is 11 bytes: a cursor past the text's 6 characters can only be bytes.
      {U"шаҳар ", U"шаҳар ", U"", 6, FieldText::Unit::Bytes},
      // Typed in front of existing Cyrillic text: the cursor (11) fits both readings.
      {U"шаҳар ", U"шаҳар ", U"уйлар бор", 6, FieldText::Unit::Bytes},
      // ASCII before the cursor reads the same either way.
      {U"shahar ", U"shahar ", U"уй", 7, FieldText::Unit::Unknown},
  };
  for (const auto& c : cases) {
    FieldText field;
    type(field, c.typed);
    report_in_bytes(field, c.before, c.after);
    EXPECT_TRUE(field.confirms_last(c.erase)) << c.typed.size() << " " << c.after.size();
    EXPECT_EQ(field.confirmed_unit(), c.unit) << c.typed.size() << " " << c.after.size();
  }
  FieldText field;
  type(field, U"шаҳар ");
  report(field, U"шаҳар ");
  ASSERT_TRUE(field.confirms_last(6));
  EXPECT_EQ(field.confirmed_unit(), FieldText::Unit::Chars);
  EXPECT_TRUE(field.last_are_ascii(1));
  EXPECT_FALSE(field.last_are_ascii(2));
}

TEST(FieldText, AnEraseShowsOnlyWhenExactlyTheWordIsGone) {
  struct Case {
    std::u32string later_report;
    bool in_bytes;
    bool shows;
  };
  const Case cases[] = {
      {U"Bu ", false, true},
      {U"Bu ", true, true},
      {U"Bu шаҳар ", false, false},  // nothing happened (a client that drops deletions)
      {U"Bu ша", false, false},      // half done: more BackSpaces to come
      {U"Bu", false, false},         // one too many
      {U"", false, false},
  };
  for (const auto& c : cases) {
    FieldText field;
    report(field, U"Bu ");
    type(field, U"шаҳар ");
    report(field, U"Bu шаҳар ");
    ASSERT_TRUE(field.confirms_last(6));
    field.erasing(6);
    EXPECT_FALSE(field.shows_erased());  // the report from before the erase no longer counts
    if (c.in_bytes) {
      report_in_bytes(field, c.later_report);
    } else {
      report(field, c.later_report);
    }
    EXPECT_EQ(field.shows_erased(), c.shows) << c.later_report.size() << " " << c.in_bytes;
  }
}

TEST(FieldText, AFieldTheApplicationChangedIsAdoptedWhenItShowsTheWord) {
  FieldText field;
  type(field, U"salom ");
  report(field, U"salom ");
  // Sent and emptied by the application; then a new word.
  type(field, U"uy ");
  report(field, U"uy ");
  EXPECT_TRUE(field.confirms_last(3));
  EXPECT_EQ(field.typed(), U"uy ");
  // The same word typed before: a report still keys behind would end the same way, so only a
  // quiet client's report (after a while) is adopted.
  FieldText twice;
  type(twice, U"uy ");
  report(twice, U"uy ");
  type(twice, U"uy ");
  report(twice, U"uy ");
  EXPECT_FALSE(twice.confirms_last(3));
  EXPECT_TRUE(twice.adopt_report(3));
  EXPECT_EQ(twice.typed(), U"uy ");
  // A report that does not show the word adopts nothing.
  FieldText other;
  type(other, U"salom uy ");
  report(other, U"u");
  EXPECT_FALSE(other.adopt_report(3));
  EXPECT_EQ(other.typed(), U"salom uy ");
  // Nor does a report from before the last key.
  type(other, U"x");
  EXPECT_FALSE(other.adopt_report(1));
}

}  // namespace
}  // namespace imlovar::platform::ibus
