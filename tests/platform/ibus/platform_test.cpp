// What the IBus platform says about itself, without a daemon: the keyboard settings it opens,
// and how a batch is made.
#include "platform/ibus/platform.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "platform/ibus/event_poster.hpp"
#include "platform/ibus/system_queries.hpp"

namespace imlovar::platform::ibus {
namespace {

namespace fs = std::filesystem;

// Sets or unsets an environment variable for the length of a scope.
class EnvScope {
 public:
  EnvScope(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvScope() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class KeyboardSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("imlovar-gcc-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    const auto program = dir_ / "gnome-control-center";
    std::ofstream(program) << "#!/bin/sh\necho \"$@\" > \"$0.args\"\n";
    fs::permissions(program, fs::perms::owner_all);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::optional<std::string> arguments_seen() {
    for (int i = 0; i < 500; ++i) {
      std::ifstream file(dir_ / "gnome-control-center.args");
      std::string line;
      if (std::getline(file, line)) return line;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
  }

  fs::path dir_;
};

TEST_F(KeyboardSettings, OnGnomeTheKeyboardPanelIsOpened) {
  EnvScope path("PATH", dir_.string() + ":/usr/bin:/bin");
  EnvScope desktop("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
  EXPECT_TRUE(open_keyboard_settings());
  EXPECT_EQ(arguments_seen(), "keyboard");
}

TEST_F(KeyboardSettings, ElsewhereNothingIsStarted) {
  EnvScope path("PATH", dir_.string() + ":/usr/bin:/bin");
  for (const std::optional<std::string>& desktop :
       {std::optional<std::string>("sway"), std::optional<std::string>("KDE"),
        std::optional<std::string>()}) {
    EnvScope current("XDG_CURRENT_DESKTOP", desktop);
    EXPECT_FALSE(open_keyboard_settings());
  }
  {
    EnvScope no_program("PATH", "/nonexistent");
    EnvScope current("XDG_CURRENT_DESKTOP", "GNOME");
    EXPECT_FALSE(open_keyboard_settings());
  }
  EXPECT_FALSE(fs::exists(dir_ / "gnome-control-center.args"));
}

// The edit a batch can express: BackSpace pairs, then text.
TEST(EngineBatchRules, OnlyBackSpacePairsBeforeTextAndValidUtf8) {
  const auto service = std::shared_ptr<EngineService>();
  EngineBatch batch(service);
  EXPECT_FALSE(batch.add_key(live::key::BACKSPACE, false));  // a release without its press
  EXPECT_TRUE(batch.add_key(live::key::BACKSPACE, true));
  EXPECT_FALSE(batch.add_key(live::key::BACKSPACE, true));  // pressed twice
  EXPECT_TRUE(batch.add_key(live::key::BACKSPACE, false));
  EXPECT_FALSE(batch.add_key(live::key::RETURN, true));
  EXPECT_FALSE(batch.add_text("\xC3"));  // cut in the middle of a character
  EXPECT_FALSE(batch.add_text(std::string_view("a\0b", 3)));
  EXPECT_TRUE(batch.add_text("şahar "));
  EXPECT_FALSE(batch.add_key(live::key::BACKSPACE, true));  // keys after text
}

TEST(EngineBatchRules, ABackSpaceLeftDownOrAnEmptyBatchPostsNothing) {
  const auto service = std::shared_ptr<EngineService>();
  bool asked = false;
  const auto still_current = [&] {
    asked = true;
    return true;
  };
  EngineBatch empty(service);
  EXPECT_FALSE(empty.post(still_current));
  EngineBatch held(service);
  ASSERT_TRUE(held.add_key(live::key::BACKSPACE, true));
  EXPECT_FALSE(held.post(still_current));
  EXPECT_FALSE(asked);
}

}  // namespace
}  // namespace imlovar::platform::ibus
