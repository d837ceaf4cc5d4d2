// Key text under a layout group, keymap changes that follow the recorded stream, and where the
// poster finds each character.
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include "platform/x11/key_positions.hpp"
#include "platform/x11/key_translator.hpp"
#include "platform/x11/spare_keys.hpp"
#include "recording_sink.hpp"

namespace imlovar::platform::x11 {
namespace {

// evdev keycodes
constexpr std::uint8_t KEY_A = 38, KEY_H = 43, KEY_1 = 10, KEY_BACKSPACE = 22, KEY_LEFT = 113, SPARE = 250;
constexpr std::uint16_t SHIFT = 1, LOCK = 2, CONTROL = 4, SECOND_GROUP = 1 << 13;

std::string text(KeyTranslator& translator, std::uint8_t keycode, std::uint16_t state) {
  return testing::utf8_of(translator.translate(keycode, state).text);
}

TEST(KeyTranslator, GivesTextUnderTheActiveGroupAndModifiers) {
  KeyTranslator translator;
  ASSERT_TRUE(translator.load_names("us,uz"));
  struct Case {
    std::uint8_t keycode;
    std::uint16_t state;
    const char* text;
  };
  const std::vector<Case> cases = {
      {KEY_A, 0, "a"},          {KEY_A, SHIFT, "A"},         {KEY_A, LOCK, "A"},
      {KEY_1, SHIFT, "!"},      {KEY_1, SHIFT | SECOND_GROUP, "!"}, {KEY_A, SECOND_GROUP, "ф"},  {KEY_A, SECOND_GROUP | SHIFT, "Ф"},
      {KEY_H, SECOND_GROUP, "р"}, {KEY_BACKSPACE, SECOND_GROUP, "\b"},
  };
  for (const auto& c : cases) EXPECT_EQ(text(translator, c.keycode, c.state), c.text) << int(c.keycode) << " " << c.state;
  EXPECT_EQ(translator.translate(KEY_BACKSPACE, 0).key_code, 51);
  EXPECT_EQ(translator.translate(KEY_LEFT, SECOND_GROUP).key_code, 123);
  EXPECT_EQ(translator.translate(KEY_A, CONTROL).key_code, 0);
}

TEST(KeyTranslator, FollowsCoreKeymapChangesUntilANewKeyboardArrives) {
  KeyTranslator translator;
  ASSERT_TRUE(translator.load_names("us,uz"));
  EXPECT_EQ(text(translator, SPARE, 0), "");
  translator.apply({SPARE, 1, 2, {XKB_KEY_scedilla, XKB_KEY_scedilla}});
  EXPECT_EQ(text(translator, SPARE, 0), "ş");
  EXPECT_EQ(text(translator, SPARE, SECOND_GROUP), "ş");  // one group: every group reaches it
  translator.apply({SPARE, 1, 2, {0x101d518, 0}});
  EXPECT_EQ(text(translator, SPARE, 0), "𝔘");
  translator.apply({SPARE, 1, 2, {XKB_KEY_odiaeresis, 0}});
  EXPECT_EQ(text(translator, SPARE, SHIFT), "Ö");  // missing second level: the upper case
  translator.apply({SPARE, 1, 2, {0, 0}});
  EXPECT_EQ(text(translator, SPARE, 0), "");
  translator.apply({KEY_A, 1, 2, {XKB_KEY_gbreve, XKB_KEY_Gbreve}});
  EXPECT_EQ(text(translator, KEY_A, 0), "ğ");
  translator.forget_changes();
  EXPECT_EQ(text(translator, KEY_A, 0), "a");
}

TEST(KeyPositions, FindsEachCharacterWithItsGroupAndShift) {
  XkbContextPtr context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
  const xkb_rule_names names{"evdev", "pc105", "us,uz", nullptr, nullptr};
  XkbKeymapPtr keymap(xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
  ASSERT_TRUE(keymap);
  KeyPositions positions;
  positions.build(keymap.get(), {});

  const auto a = positions.find(XKB_KEY_a, 1);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->keycode, KEY_A);
  EXPECT_EQ(a->group, 0);
  EXPECT_FALSE(a->shift);
  const auto ef = positions.find(XKB_KEY_Cyrillic_EF, 0);
  ASSERT_TRUE(ef);
  EXPECT_EQ(ef->keycode, KEY_A);
  EXPECT_EQ(ef->group, 1);
  EXPECT_TRUE(ef->shift);
  const auto bang = positions.find(XKB_KEY_exclam, 1);
  ASSERT_TRUE(bang);
  EXPECT_TRUE(bang->shift);
  EXPECT_EQ(bang->group, 1);  // the Cyrillic group has it too: no group switch needed
  const auto backspace = positions.find(XKB_KEY_BackSpace, 1);
  ASSERT_TRUE(backspace);
  EXPECT_EQ(backspace->group, KeyPosition::ANY_GROUP);
  EXPECT_FALSE(positions.find(XKB_KEY_scedilla, 0));
  ASSERT_FALSE(positions.unused_keycodes().empty());
  EXPECT_FALSE(positions.find(XKB_KEY_a, 0)->keycode == positions.unused_keycodes().front());
  EXPECT_TRUE(positions.is_modifier_key(50));  // Shift_L
  EXPECT_FALSE(positions.is_modifier_key(KEY_A));

  positions.build(keymap.get(), {KEY_A});  // a reserved keycode is left out
  EXPECT_FALSE(positions.find(XKB_KEY_a, 0));
}

TEST(SpareKeys, KeepsEachMissingCharacterOnItsOwnKeycodeWithBothCases) {
  SpareKeys spares;
  const std::vector<std::uint8_t> unused = {250, 249, 248};
  const auto s = spares.choose(XKB_KEY_scedilla, unused);
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->bind);
  EXPECT_EQ(s->position.keycode, 250);
  EXPECT_FALSE(s->position.shift);
  EXPECT_EQ(s->lower, XKB_KEY_scedilla);
  EXPECT_EQ(s->upper, XKB_KEY_Scedilla);

  const auto upper_s = spares.choose(XKB_KEY_Scedilla, unused);  // same keycode with Shift, no rebinding
  EXPECT_FALSE(upper_s->bind);
  EXPECT_EQ(upper_s->position.keycode, 250);
  EXPECT_TRUE(upper_s->position.shift);

  const auto c = spares.choose(XKB_KEY_ccedilla, unused);
  EXPECT_TRUE(c->bind);
  EXPECT_EQ(c->position.keycode, 249);
  EXPECT_FALSE(spares.choose(XKB_KEY_scedilla, unused)->bind);
  EXPECT_TRUE(spares.covers(249, 2));
  EXPECT_FALSE(spares.covers(248, 2));
}

TEST(SpareKeys, RebindsTheLeastRecentlyUsedKeycodeOnlyWhenAllAreTaken) {
  SpareKeys spares;
  std::vector<std::uint8_t> unused;
  for (std::uint8_t keycode = 255; unused.size() < SpareKeys::MAX_KEYS; --keycode) unused.push_back(keycode);
  for (std::size_t i = 0; i < SpareKeys::MAX_KEYS; ++i) {
    EXPECT_TRUE(spares.choose(0x1000400 + i, unused)->bind);
  }
  EXPECT_FALSE(spares.choose(0x1000400, unused)->bind);  // the first is now the most recent
  const auto evicted = spares.choose(0x1000500, unused);
  EXPECT_TRUE(evicted->bind);
  EXPECT_EQ(evicted->position.keycode, unused[1]);
  EXPECT_FALSE(SpareKeys().choose(XKB_KEY_scedilla, {}));
}

TEST(SpareKeys, BindsAgainAKeycodeThatANewKeymapEmptied) {
  SpareKeys spares;
  const std::vector<std::uint8_t> unused = {250, 249};
  ASSERT_EQ(spares.choose(XKB_KEY_scedilla, unused)->position.keycode, 250);
  ASSERT_EQ(spares.choose(XKB_KEY_ccedilla, unused)->position.keycode, 249);
  spares.keep_only_bound([](std::uint8_t keycode) { return keycode == 249 ? XKB_KEY_ccedilla : XKB_KEY_NoSymbol; });
  EXPECT_FALSE(spares.choose(XKB_KEY_ccedilla, unused)->bind);
  const auto again = spares.choose(XKB_KEY_scedilla, unused);
  EXPECT_TRUE(again->bind);
  EXPECT_EQ(again->position.keycode, 250);
}

// A tool typing a character the keymap lacks may bind one of our keycodes to it for a moment:
// that keycode is given up, not rebound under the tool's key.
TEST(SpareKeys, GivesUpAKeycodeAnotherProgramBound) {
  SpareKeys spares;
  const std::vector<std::uint8_t> unused = {250, 249, 248};
  ASSERT_EQ(spares.choose(XKB_KEY_scedilla, unused)->position.keycode, 250);
  ASSERT_EQ(spares.choose(XKB_KEY_ccedilla, unused)->position.keycode, 249);
  spares.keep_only_bound([](std::uint8_t keycode) {
    return keycode == 250 ? XKB_KEY_Cyrillic_ya : XKB_KEY_ccedilla;
  });
  EXPECT_EQ(spares.keycodes(), (std::vector<std::uint8_t>{249}));
  EXPECT_FALSE(spares.choose(XKB_KEY_ccedilla, unused)->bind);
  const auto s = spares.choose(XKB_KEY_scedilla, {248});  // 250 holds the tool's character
  EXPECT_TRUE(s->bind);
  EXPECT_EQ(s->position.keycode, 248);
}

}  // namespace
}  // namespace imlovar::platform::x11
