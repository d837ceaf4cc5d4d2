// End to end: Backspace right after a replacement brings the typed word back, a word ended again
// unchanged is kept as typed from then on, and the panel's button lets it be converted again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/x11/x11_handles.hpp"
#include "support/editor.hpp"
#include "support/keyboard.hpp"
#include "support/imlovar.hpp"
#include "support/process.hpp"

namespace imlovar::e2e {
namespace {

using namespace std::chrono_literals;

bool type(const std::string& text) { return run({"xdotool", "type", "--delay", "30", text}) == 0; }
bool press(const std::string& key) { return run({"xdotool", "key", key}) == 0; }

std::filesystem::path kept_words_file() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  return std::filesystem::path(config ? config : "/nonexistent") / "uz.imlovar.desktop" /
         "kept-words.json";
}

// The list in the file, or null while there is none.
nlohmann::json kept_words() {
  std::ifstream in(kept_words_file());
  if (!in) return nullptr;
  return nlohmann::json::parse(in, nullptr, false);
}

bool kept_words_become(const nlohmann::json& expected) {
  for (int i = 0; i < 250; ++i) {
    if (kept_words() == expected) return true;
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

class Undo : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::remove(kept_words_file());
    ASSERT_TRUE(display_);
    lock_group(display_.get(), 0);  // the Latin group
    ASSERT_TRUE(editor_.ready());
    app_ = std::make_unique<Imlovar>(true);
    ASSERT_TRUE(editor_.activate());
    ASSERT_TRUE(editor_.focus_text());
    ASSERT_TRUE(converts());
  }

  void TearDown() override { std::filesystem::remove(kept_words_file()); }

  // Types a probe word until it is converted (the page answers once loaded).
  bool converts() {
    for (int attempt = 0; attempt < 40; ++attempt) {
      editor_.clear();
      type("shahar ");
      if (editor_.wait_for_text("şahar ", 1s) == "şahar ") return editor_.clear();
    }
    return false;
  }

  platform::x11::DisplayPtr display_ = platform::x11::open_display();
  Editor editor_;
  std::unique_ptr<Imlovar> app_;
};

// A name the word guard cannot place («masha» is in no dictionary), so it is converted.
TEST_F(Undo, ABackspaceBringsTheWordBackAndEndingItAgainKeepsItUntilThePanelForgetsIt) {
  ASSERT_TRUE(type("masha "));
  ASSERT_EQ(editor_.wait_for_text("maşa "), "maşa ");
  ASSERT_TRUE(press("BackSpace"));
  EXPECT_EQ(editor_.wait_for_text("masha"), "masha");
  ASSERT_TRUE(type(" "));
  ASSERT_TRUE(kept_words_become({"masha"}));
  EXPECT_EQ(editor_.wait_for_text("masha "), "masha ");

  // Later, in any case, the word is left alone while the others are still converted.
  ASSERT_TRUE(editor_.clear());
  ASSERT_TRUE(type("Masha choy "));
  EXPECT_EQ(editor_.wait_for_text("Masha çoy "), "Masha çoy ");

  // The panel lists it after the two switches; its button makes the word convertible again.
  ASSERT_TRUE(press("alt+shift+a"));
  std::this_thread::sleep_for(1s);
  ASSERT_TRUE(press("Tab"));  // live transform's switch
  ASSERT_TRUE(press("Tab"));  // the word guard's switch
  ASSERT_TRUE(press("Tab"));  // the kept word's button
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(press("space"));
  ASSERT_TRUE(kept_words_become(nlohmann::json::array()));
  ASSERT_TRUE(press("Escape"));

  ASSERT_TRUE(editor_.activate());
  ASSERT_TRUE(editor_.focus_text());
  ASSERT_TRUE(editor_.clear());
  ASSERT_TRUE(type("masha "));
  EXPECT_EQ(editor_.wait_for_text("maşa "), "maşa ");
}

TEST_F(Undo, TypingOnAfterTheUndoContinuesTheWordAndKeepsNothing) {
  ASSERT_TRUE(type("choy "));
  ASSERT_EQ(editor_.wait_for_text("çoy "), "çoy ");
  ASSERT_TRUE(press("BackSpace"));
  ASSERT_EQ(editor_.wait_for_text("choy"), "choy");
  ASSERT_TRUE(type("xona "));
  EXPECT_EQ(editor_.wait_for_text("çoyxona "), "çoyxona ");
  EXPECT_EQ(kept_words(), nullptr);
}

TEST_F(Undo, AnotherKeyFirstLeavesTheReplacement) {
  ASSERT_TRUE(type("choy "));
  ASSERT_EQ(editor_.wait_for_text("çoy "), "çoy ");
  ASSERT_TRUE(press("Left"));
  ASSERT_TRUE(press("BackSpace"));  // the user's own edit: the space before the caret goes
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(editor_.text(), "ço ");
  EXPECT_EQ(kept_words(), nullptr);
}

}  // namespace
}  // namespace imlovar::e2e
