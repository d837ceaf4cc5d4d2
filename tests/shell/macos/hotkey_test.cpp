// The Carbon hot keys against the simulated Carbon event manager.
#include <Carbon/Carbon.h>
#include <gtest/gtest.h>

#include <vector>

#include "shell/macos/hotkey/carbon_global_shortcuts.hpp"
#include "sim/shell_simulator.hpp"

namespace imlovar::shell::macos::hotkey {
namespace {

namespace appkit = standin::appkit;
namespace modifier = shell::hotkey::modifier;
using shell::hotkey::panel_shortcut;
using shell::hotkey::ShortcutState;

constexpr std::uint32_t OPTION_SHIFT = optionKey | shiftKey;

TEST(CarbonHotKey, ThePanelShortcutIsOptionShiftAndTheKeyAtAsPlace) {
  auto key = carbon_hot_key(panel_shortcut());
  ASSERT_TRUE(key);
  EXPECT_EQ(*key, (CarbonHotKey{kVK_ANSI_A, OPTION_SHIFT}));
  EXPECT_EQ(*key, (CarbonHotKey{0x00, 0x0A00}));  // the documented numbers themselves
  auto all = carbon_hot_key(
      {modifier::ALT | modifier::SHIFT | modifier::CONTROL | modifier::SUPER, "AC01"});
  ASSERT_TRUE(all);
  EXPECT_EQ(all->modifiers, static_cast<std::uint32_t>(optionKey | shiftKey | controlKey | cmdKey));
  auto unknown = carbon_hot_key({modifier::ALT, "AB05"});
  ASSERT_FALSE(unknown);
  EXPECT_EQ(unknown.error(), "the keyboard has no key at the position of Alt+<AB05>");
}

class CarbonShortcutsTest : public ::testing::Test {
 protected:
  CarbonShortcutsTest() { appkit::reset(); }

  std::unique_ptr<GlobalShortcuts> make() {
    auto made = make_carbon_global_shortcuts([this](const Shortcut& shortcut, ShortcutState state) {
      calls_.push_back({shortcut, state});
    });
    EXPECT_TRUE(made);
    return made ? std::move(*made) : nullptr;
  }

  struct Call {
    Shortcut shortcut;
    ShortcutState state;
    bool operator==(const Call&) const = default;
  };
  std::vector<Call> calls_;
};

TEST_F(CarbonShortcutsTest, OnePressAndOneReleaseReachTheHandler) {
  const std::size_t handlers_before = appkit::event_handlers();
  {
    auto shortcuts = make();
    EXPECT_EQ(appkit::event_handlers(), handlers_before + 1);
    ASSERT_TRUE(shortcuts->register_shortcut(panel_shortcut()));
    const auto keys = appkit::hot_keys();
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].key_code, std::uint32_t{kVK_ANSI_A});
    EXPECT_EQ(keys[0].modifiers, OPTION_SHIFT);
    EXPECT_EQ(keys[0].options, std::uint32_t{kEventHotKeyExclusive});

    EXPECT_TRUE(appkit::press_hot_key(kVK_ANSI_A, OPTION_SHIFT, true));
    EXPECT_TRUE(appkit::press_hot_key(kVK_ANSI_A, OPTION_SHIFT, true));  // held: no second press
    EXPECT_TRUE(appkit::press_hot_key(kVK_ANSI_A, OPTION_SHIFT, false));
    EXPECT_TRUE(appkit::press_hot_key(kVK_ANSI_A, OPTION_SHIFT, true));
    EXPECT_EQ(calls_, (std::vector<Call>{{panel_shortcut(), ShortcutState::Pressed},
                                         {panel_shortcut(), ShortcutState::Released},
                                         {panel_shortcut(), ShortcutState::Pressed}}));
    // Other keys are not ours.
    EXPECT_FALSE(appkit::press_hot_key(kVK_ANSI_A, optionKey, true));
  }
  // Gone with the service: the hot key and the handler.
  EXPECT_TRUE(appkit::hot_keys().empty());
  EXPECT_EQ(appkit::event_handlers(), handlers_before);
}

TEST_F(CarbonShortcutsTest, AShortcutAnotherProgramHoldsIsRefused) {
  appkit::take_hot_key(kVK_ANSI_A, OPTION_SHIFT);
  auto shortcuts = make();
  auto registered = shortcuts->register_shortcut(panel_shortcut());
  ASSERT_FALSE(registered);
  EXPECT_EQ(registered.error(),
            "cannot register the shortcut Alt+Shift+<AC01>: another program holds it");
  EXPECT_TRUE(appkit::hot_keys().empty());
}

TEST_F(CarbonShortcutsTest, RegisteringTwiceOrAnUnknownKeyFails) {
  auto shortcuts = make();
  ASSERT_TRUE(shortcuts->register_shortcut(panel_shortcut()));
  auto again = shortcuts->register_shortcut(panel_shortcut());
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error(), "the shortcut Alt+Shift+<AC01> is already registered");
  auto unknown = shortcuts->register_shortcut({modifier::ALT, "AB05"});
  ASSERT_FALSE(unknown);
  EXPECT_EQ(appkit::hot_keys().size(), 1u);
}

// Two services (an application built twice in one process): each hears only its own key.
TEST_F(CarbonShortcutsTest, EachServiceHandlesOnlyItsOwnKeys) {
  auto first = make();
  std::vector<ShortcutState> second_calls;
  auto second = make_carbon_global_shortcuts(
      [&](const Shortcut&, ShortcutState state) { second_calls.push_back(state); });
  ASSERT_TRUE(second);
  ASSERT_TRUE(first->register_shortcut(panel_shortcut()));
  ASSERT_TRUE((*second)->register_shortcut({modifier::CONTROL, "AC01"}));
  EXPECT_TRUE(appkit::press_hot_key(kVK_ANSI_A, controlKey, true));
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(second_calls, std::vector<ShortcutState>{ShortcutState::Pressed});
  EXPECT_TRUE(appkit::press_hot_key(kVK_ANSI_A, OPTION_SHIFT, true));
  EXPECT_EQ(calls_.size(), 1u);
  EXPECT_EQ(second_calls.size(), 1u);
}

}  // namespace
}  // namespace imlovar::shell::macos::hotkey
