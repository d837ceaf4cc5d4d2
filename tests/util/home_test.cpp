#include "util/home.hpp"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/linux/xdg.hpp"

namespace imlovar::util {
namespace {

namespace fs = std::filesystem;

class HomeTest : public ::testing::Test {
 protected:
  HomeTest() {
    if (const char* home = std::getenv("HOME")) saved_home_ = home;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME")) saved_xdg_ = xdg;
    if (const char* cache = std::getenv("XDG_CACHE_HOME")) saved_cache_ = cache;
  }
  ~HomeTest() override {
    restore("HOME", saved_home_);
    restore("XDG_CONFIG_HOME", saved_xdg_);
    restore("XDG_CACHE_HOME", saved_cache_);
  }
  static void restore(const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  std::optional<std::string> saved_home_, saved_xdg_, saved_cache_;
};

TEST_F(HomeTest, XdgConfigHomeWhenAbsoluteElseHomeConfig) {
  setenv("HOME", "/home/someone", 1);
  setenv("XDG_CONFIG_HOME", "/elsewhere/config", 1);
  EXPECT_EQ(xdg_config_home(), fs::path("/elsewhere/config"));
  EXPECT_EQ(platform::linux::xdg_config_directory(),
            fs::path("/elsewhere/config/uz.imlovar.desktop"));
  for (const char* ignored : {"relative/config", ""}) {
    setenv("XDG_CONFIG_HOME", ignored, 1);
    EXPECT_EQ(xdg_config_home(), fs::path("/home/someone/.config")) << ignored;
  }
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(platform::linux::xdg_config_directory(),
            fs::path("/home/someone/.config/uz.imlovar.desktop"));
}

TEST_F(HomeTest, XdgCacheHomeWhenAbsoluteElseHomeCache) {
  setenv("HOME", "/home/someone", 1);
  setenv("XDG_CACHE_HOME", "/elsewhere/cache", 1);
  EXPECT_EQ(xdg_cache_home(), fs::path("/elsewhere/cache"));
  for (const char* ignored : {"relative/cache", ""}) {
    setenv("XDG_CACHE_HOME", ignored, 1);
    EXPECT_EQ(xdg_cache_home(), fs::path("/home/someone/.cache")) << ignored;
  }
}

TEST_F(HomeTest, WithoutHomeTheUserDatabaseDecides) {
  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", "", 1);
  const passwd* user = getpwuid(getuid());
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(home_directory(), fs::path(user->pw_dir));
  EXPECT_EQ(xdg_config_home(), fs::path(user->pw_dir) / ".config");
}

}  // namespace
}  // namespace imlovar::util
