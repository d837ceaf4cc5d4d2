// End to end: switching live transform off from the tray menu, from the panel page and by a
// restart with the settings file off; words typed afterwards stay as typed.
#include <gtest/gtest.h>

#include <thread>

#include "platform/x11/x11_handles.hpp"
#include "support/editor.hpp"
#include "support/imlovar.hpp"
#include "support/keyboard.hpp"
#include "support/process.hpp"
#include "support/tray_host.hpp"

namespace imlovar::e2e {
namespace {

using namespace std::chrono_literals;

constexpr const char* OFF_TEXT = "{\"enabled\":false}";
constexpr const char* ON_TEXT = "{\"enabled\":true}";

bool type(const std::string& text) { return run({"xdotool", "type", "--delay", "30", text}) == 0; }

bool settings_become(const std::string& text) {
  for (int i = 0; i < 250; ++i) {
    if (read_settings() == text) return true;
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

class SwitchingOff : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(display_);
    lock_group(display_.get(), 0);  // the Latin group
    ASSERT_TRUE(editor_.ready());
    app_ = std::make_unique<Imlovar>(true);
    item_ = tray_.wait_for_item().value_or("");
    ASSERT_FALSE(item_.empty()) << "the host registered no tray item";
    ASSERT_TRUE(editor_.activate());
    ASSERT_TRUE(editor_.focus_text());
    ASSERT_TRUE(converts());
  }

  // Types a probe word until it is converted (the page answers once loaded).
  bool converts() {
    for (int attempt = 0; attempt < 40; ++attempt) {
      editor_.clear();
      type("shahar ");
      if (editor_.wait_for_text("şahar ", 1s) == "şahar ") return editor_.clear();
    }
    return false;
  }

  // A word typed now stays as typed. Nothing shows that the host has let a word pass, so the
  // editor is given a generous moment before it is read.
  void expect_words_stay() {
    ASSERT_TRUE(editor_.activate());
    ASSERT_TRUE(editor_.focus_text());
    ASSERT_TRUE(editor_.clear());
    ASSERT_TRUE(type("shahar choy "));
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(editor_.text(), "shahar choy ");
  }

  platform::x11::DisplayPtr display_ = platform::x11::open_display();  // no server reset in between
  TrayHost tray_;
  Editor editor_;
  std::unique_ptr<Imlovar> app_;
  std::string item_;
};

TEST_F(SwitchingOff, FromTheTrayMenuAndOnAgain) {
  EXPECT_EQ(tray_.toggle_state(item_, "Live transform"), 1);
  ASSERT_TRUE(tray_.click(item_, "Live transform"));
  ASSERT_TRUE(settings_become(OFF_TEXT));
  EXPECT_EQ(tray_.toggle_state(item_, "Live transform"), 0);
  expect_words_stay();

  ASSERT_TRUE(tray_.click(item_, "Live transform"));
  ASSERT_TRUE(settings_become(ON_TEXT));
  ASSERT_TRUE(editor_.activate());
  EXPECT_TRUE(converts());
}

TEST_F(SwitchingOff, FromThePanelPage) {
  ASSERT_EQ(run({"xdotool", "key", "alt+shift+a"}), 0);  // the global shortcut shows the panel
  std::this_thread::sleep_for(1s);
  ASSERT_EQ(run({"xdotool", "key", "Tab"}), 0);  // the page's only control is the switch
  std::this_thread::sleep_for(300ms);
  ASSERT_EQ(run({"xdotool", "key", "space"}), 0);
  ASSERT_TRUE(settings_become(OFF_TEXT));
  EXPECT_EQ(tray_.toggle_state(item_, "Live transform"), 0);
  expect_words_stay();
}

TEST_F(SwitchingOff, ByRestartingWithTheSettingsFileOff) {
  app_.reset();
  tray_.forget_items();
  app_ = std::make_unique<Imlovar>(false);
  item_ = tray_.wait_for_item().value_or("");
  ASSERT_FALSE(item_.empty());
  EXPECT_EQ(tray_.toggle_state(item_, "Live transform"), 0);
  expect_words_stay();
  EXPECT_EQ(read_settings(), OFF_TEXT);
}

}  // namespace
}  // namespace imlovar::e2e
