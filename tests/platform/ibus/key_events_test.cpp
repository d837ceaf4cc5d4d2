// Keyvals and modifier states from the daemon, turned into the live pipeline's key events.
#include "platform/ibus/key_events.hpp"

#include <gtest/gtest.h>
#include <ibus.h>

#include <utility>
#include <vector>

namespace imlovar::platform::ibus {
namespace {

TEST(KeyEvents, KeysTheClassifierNamesGetItsNumbers) {
  const std::vector<std::pair<guint, std::int64_t>> table = {
      {IBUS_KEY_BackSpace, 51},
      {IBUS_KEY_Return, 36},
      {IBUS_KEY_KP_Enter, 76},
      {IBUS_KEY_Tab, 48},
      {IBUS_KEY_ISO_Left_Tab, 48},
      {IBUS_KEY_Escape, 53},
      {IBUS_KEY_Home, 115},
      {IBUS_KEY_KP_Home, 115},
      {IBUS_KEY_Prior, 116},
      {IBUS_KEY_Delete, 117},
      {IBUS_KEY_KP_Delete, 117},
      {IBUS_KEY_F4, 118},
      {IBUS_KEY_End, 119},
      {IBUS_KEY_F2, 120},
      {IBUS_KEY_Next, 121},
      {IBUS_KEY_Left, 123},
      {IBUS_KEY_Right, 124},
      {IBUS_KEY_Down, 125},
      {IBUS_KEY_Up, 126},
      {IBUS_KEY_KP_Up, 126},
      {IBUS_KEY_a, 0},
      {IBUS_KEY_space, 0},
      {IBUS_KEY_F1, 0},
      {IBUS_KEY_F3, 0},
      {IBUS_KEY_Insert, 0},
      {IBUS_KEY_Cyrillic_ha, 0},
  };
  for (const auto& [keyval, code] : table) {
    const auto key = translate_key(keyval, 0);
    ASSERT_TRUE(key) << keyval;
    EXPECT_EQ(key->key_code, code) << keyval;
  }
}

TEST(KeyEvents, TextIsTheKeyvalsCharacter) {
  const std::vector<std::pair<guint, char32_t>> table = {
      {IBUS_KEY_a, U'a'},
      {IBUS_KEY_A, U'A'},
      {IBUS_KEY_space, U' '},
      {IBUS_KEY_period, U'.'},
      {IBUS_KEY_apostrophe, U'\''},
      {IBUS_KEY_Cyrillic_sha, U'ш'},
      {IBUS_KEY_Cyrillic_U_straight, U'Ү'},
      {0x10004B3, U'ҳ'},  // keyvals for characters without a name of their own
      {0x1002019, U'\u2019'},
      {IBUS_KEY_nobreakspace, U'\u00A0'},
      {IBUS_KEY_Left, 0},
      {IBUS_KEY_F5, 0},
  };
  for (const auto& [keyval, character] : table) {
    const auto key = translate_key(keyval, 0);
    ASSERT_TRUE(key) << keyval;
    EXPECT_EQ(key->character, character) << keyval;
    const auto event = key->event();
    EXPECT_EQ(event.text.size(), character == 0 ? 0u : 1u);
    if (character != 0) {
      EXPECT_EQ(event.text.front(), character);
    }
  }
}

TEST(KeyEvents, SuperAltAndMetaAreCommandControlIsControlShiftIsNeither) {
  struct Case {
    guint state;
    bool command;
    bool control;
  };
  const std::vector<Case> cases = {
      {0, false, false},
      {IBUS_SHIFT_MASK, false, false},
      {IBUS_LOCK_MASK, false, false},
      {IBUS_MOD2_MASK, false, false},  // Num Lock
      {IBUS_MOD5_MASK, false, false},  // AltGr
      {IBUS_CONTROL_MASK, false, true},
      {IBUS_MOD1_MASK, true, false},
      {IBUS_MOD4_MASK, true, false},
      {IBUS_SUPER_MASK, true, false},
      {IBUS_META_MASK, true, false},
      {IBUS_CONTROL_MASK | IBUS_MOD1_MASK, true, true},
  };
  for (const auto& c : cases) {
    const auto key = translate_key(IBUS_KEY_x, c.state);
    ASSERT_TRUE(key) << c.state;
    EXPECT_EQ(key->command, c.command) << c.state;
    EXPECT_EQ(key->control, c.control) << c.state;
    EXPECT_EQ(key->character, U'x');
  }
}

TEST(KeyEvents, ReleasesModifiersAloneAndForwardedKeysAreNotKeyPresses) {
  EXPECT_FALSE(translate_key(IBUS_KEY_a, IBUS_RELEASE_MASK));
  EXPECT_FALSE(translate_key(IBUS_KEY_BackSpace, IBUS_FORWARD_MASK));
  for (const guint modifier :
       {IBUS_KEY_Shift_L, IBUS_KEY_Shift_R, IBUS_KEY_Control_L, IBUS_KEY_Alt_R, IBUS_KEY_Super_L,
        IBUS_KEY_Caps_Lock, IBUS_KEY_ISO_Level3_Shift, IBUS_KEY_ISO_Next_Group, IBUS_KEY_Num_Lock,
        IBUS_KEY_Mode_switch}) {
    EXPECT_FALSE(translate_key(modifier, 0)) << modifier;
  }
  EXPECT_TRUE(translate_key(IBUS_KEY_a, IBUS_SHIFT_MASK));
}

}  // namespace
}  // namespace imlovar::platform::ibus
