#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>

#include <asio/thread_pool.hpp>

#include "fakes.hpp"
#include "live/settings.hpp"

namespace imlovar::live {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A fresh home and configuration folder per test.
class SettingsTest : public ::testing::Test {
 protected:
  SettingsTest() {
    std::string pattern = (fs::path(::testing::TempDir()) / "imlovar-settings-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    setenv("HOME", (root_ / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ / "xdg").c_str(), 1);
  }
  ~SettingsTest() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
    pool_.join();
  }

  fs::path file() const { return root_ / "xdg" / "uz.imlovar.desktop" / "live-transform.json"; }

  void write_file(std::string_view bytes) {
    fs::create_directories(file().parent_path());
    std::ofstream(file(), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  std::string read_file() const {
    std::ifstream in(file(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path root_;
  asio::thread_pool pool_{1};
  fakes::FakeApp app_{pool_.get_executor(), 1h};
};

TEST_F(SettingsTest, PathIsUnderXdgConfigHomeAndItsFolderIsCreated) {
  EXPECT_FALSE(fs::exists(file().parent_path()));
  EXPECT_EQ(config_path(app_), file());
  EXPECT_TRUE(fs::is_directory(file().parent_path()));
  EXPECT_FALSE(fs::exists(file()));
}

TEST_F(SettingsTest, RelativeOrEmptyXdgConfigHomeFallsBackToHome) {
  const auto expected = root_ / "home" / ".config" / "uz.imlovar.desktop" / "live-transform.json";
  setenv("XDG_CONFIG_HOME", "relative/config", 1);
  EXPECT_EQ(config_path(app_), expected);
  setenv("XDG_CONFIG_HOME", "", 1);
  EXPECT_EQ(config_path(app_), expected);
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(config_path(app_), expected);
  EXPECT_TRUE(fs::is_directory(expected.parent_path()));
}

TEST_F(SettingsTest, WithoutHomeTheUserDatabaseDecides) {
  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", "", 1);
  const passwd* user = getpwuid(getuid());
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(config_directory(), fs::path(user->pw_dir) / ".config" / "uz.imlovar.desktop");
}

TEST_F(SettingsTest, WritesExactlyTheOnAndOffTexts) {
  save_enabled(app_, false);
  EXPECT_EQ(read_file(), "{\"enabled\":false}");
  save_enabled(app_, true);
  EXPECT_EQ(read_file(), "{\"enabled\":true}");  // the longer text leaves nothing behind
  EXPECT_TRUE(config_enabled(app_));
  save_enabled(app_, false);
  EXPECT_FALSE(config_enabled(app_));
}

TEST_F(SettingsTest, MissingFileReadsAsOffAndCreatesTheFolder) {
  EXPECT_FALSE(config_enabled(app_));
  EXPECT_TRUE(fs::is_directory(file().parent_path()));
}

TEST_F(SettingsTest, UnreadableOrUnwritableFileIsIgnored) {
  fs::create_directories(file());  // a folder where the file belongs
  EXPECT_FALSE(config_enabled(app_));
  save_enabled(app_, true);
  EXPECT_FALSE(config_enabled(app_));
}

struct ContentCase {
  const char* name;
  std::string bytes;
  bool on;
};

class SettingsContentTest : public SettingsTest, public ::testing::WithParamInterface<ContentCase> {};

TEST_P(SettingsContentTest, ReadsByExactSubstrings) {
  write_file(GetParam().bytes);
  EXPECT_EQ(config_enabled(app_), GetParam().on);
}

using namespace std::string_literals;
INSTANTIATE_TEST_SUITE_P(
    Contents, SettingsContentTest,
    ::testing::Values(
        ContentCase{"OnText", R"({"enabled":true})", true},
        ContentCase{"OffText", R"({"enabled":false})", false},
        ContentCase{"OneBlankAfterColon", R"({"enabled": true})", true},
        ContentCase{"BlankBeforeColon", R"({"enabled" :true})", false},
        ContentCase{"TwoBlanks", R"({"enabled":  true})", false},
        ContentCase{"Tab", "{\"enabled\":\ttrue}", false},
        ContentCase{"LineEnd", "{\"enabled\":\ntrue}", false},
        ContentCase{"CapitalTrue", R"({"enabled":TRUE})", false},
        ContentCase{"Nested", R"({"x":{"enabled":true}})", true},
        ContentCase{"LettersAfterTrue", R"("enabled":trueish)", true},
        ContentCase{"Empty", "", false},
        ContentCase{"NotUtf8", "\xFF\xFE{\"enabled\":true}", false},
        ContentCase{"Utf8WithNul", "\0{\"enabled\":true}"s, true},
        ContentCase{"HugeFile", R"({"enabled":true})" + std::string(1 << 20, ' '), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, RandomBytesReadAsOffWithoutACrash) {
  std::mt19937 random(7);
  for (int round = 0; round < 50; ++round) {
    std::string bytes(static_cast<std::size_t>(random() % 4096), '\0');
    for (auto& byte : bytes) byte = static_cast<char>(random());
    bytes += "\xC0\x80";  // an overlong form: never valid UTF-8
    bytes += R"({"enabled":true})";
    write_file(bytes);
    EXPECT_FALSE(config_enabled(app_));
  }
}

}  // namespace
}  // namespace imlovar::live
