#include "live/settings.hpp"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <asio/thread_pool.hpp>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>

#include "fakes.hpp"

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
    app_.fake_platform().set_config_directory(root_ / "config" / "uz.imlovar.desktop");
  }
  ~SettingsTest() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
    pool_.join();
  }

  fs::path file() const { return root_ / "config" / "uz.imlovar.desktop" / "live-transform.json"; }

  void write_file(std::string_view bytes) {
    fs::create_directories(file().parent_path());
    std::ofstream(file(), std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  std::string read_file() const {
    std::ifstream in(file(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path root_;
  asio::thread_pool pool_{1};
  fakes::FakeApp app_{pool_.get_executor(), 1h};
};

TEST_F(SettingsTest, PathIsInThePlatformsFolderWhichIsCreated) {
  EXPECT_FALSE(fs::exists(file().parent_path()));
  EXPECT_EQ(config_path(app_), file());
  EXPECT_TRUE(fs::is_directory(file().parent_path()));
  EXPECT_FALSE(fs::exists(file()));
}

TEST_F(SettingsTest, WithoutAFolderNothingIsStoredAndEverythingReadsOff) {
  app_.fake_platform().set_config_directory(std::nullopt);
  EXPECT_EQ(config_path(app_), std::nullopt);
  EXPECT_FALSE(save_enabled(app_, true));
  EXPECT_FALSE(config_enabled(app_));
}

TEST_F(SettingsTest, WritesExactlyTheOnAndOffTexts) {
  EXPECT_TRUE(save_enabled(app_, false));
  EXPECT_EQ(read_file(), "{\"enabled\":false}");
  EXPECT_TRUE(save_enabled(app_, true));
  EXPECT_EQ(read_file(), "{\"enabled\":true}");  // the longer text leaves nothing behind
  EXPECT_TRUE(config_enabled(app_));
  save_enabled(app_, false);
  EXPECT_FALSE(config_enabled(app_));
}

// The word guard's switch lives in a file of its own: on until the user turns it off, and the
// live transform setting keeps its bytes whatever the guard's file says.
TEST_F(SettingsTest, WordGuardIsOnByDefaultAndRememberedApart) {
  const fs::path guard_file = file().parent_path() / "word-guard.json";
  ASSERT_TRUE(save_enabled(app_, true));
  const std::string setting = read_file();
  EXPECT_TRUE(word_guard_enabled(app_));
  ASSERT_TRUE(save_word_guard(app_, false));
  EXPECT_FALSE(word_guard_enabled(app_));
  {
    std::ifstream in(guard_file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), R"({"enabled":false})");
  }
  ASSERT_TRUE(save_word_guard(app_, true));
  EXPECT_TRUE(word_guard_enabled(app_));
  EXPECT_EQ(read_file(), setting);
  EXPECT_TRUE(config_enabled(app_));
  // A file that says nothing readable leaves the guard on.
  for (const std::string_view bytes : {"", "{", "[]", R"({"enabled":"no"})", "\xff"}) {
    std::ofstream(guard_file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(word_guard_enabled(app_)) << bytes;
  }
}

TEST_F(SettingsTest, WordGuardWithoutAFolderIsOnAndNotRemembered) {
  app_.fake_platform().set_config_directory(std::nullopt);
  EXPECT_TRUE(word_guard_enabled(app_));
  EXPECT_FALSE(save_word_guard(app_, false));
}

TEST_F(SettingsTest, MissingFileReadsAsOffAndCreatesTheFolder) {
  EXPECT_FALSE(config_enabled(app_));
  EXPECT_TRUE(fs::is_directory(file().parent_path()));
}

// What stands at the settings path, and what a switch then leaves behind.
struct PathCase {
  const char* name;
  std::function<void(const fs::path& file)> make;
  bool reads_on;
  bool on_remembered;   // save_enabled(true) reports that the next start follows it
  bool off_remembered;  // likewise for false, tried after the switch on
};

class SettingsPathTest : public SettingsTest, public ::testing::WithParamInterface<PathCase> {};

// None of these may block or crash; a switch says truthfully whether it was stored.
TEST_P(SettingsPathTest, NeverWaitsAndReportsWhatWasStored) {
  fs::create_directories(file().parent_path());
  GetParam().make(file());
  EXPECT_EQ(config_enabled(app_), GetParam().reads_on);
  EXPECT_EQ(save_enabled(app_, true), GetParam().on_remembered);
  if (GetParam().on_remembered) {
    EXPECT_TRUE(config_enabled(app_));
  }
  EXPECT_EQ(save_enabled(app_, false), GetParam().off_remembered);
  if (GetParam().off_remembered) {
    EXPECT_FALSE(config_enabled(app_));
  }
  fs::permissions(file().parent_path(), fs::perms::owner_all, fs::perm_options::add);
}

void write_at(const fs::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Root may write anywhere: permission cases only hold for other users.
bool running_as_root() { return geteuid() == 0; }

INSTANTIATE_TEST_SUITE_P(
    Paths, SettingsPathTest,
    ::testing::Values(
        PathCase{"Missing", [](const fs::path&) {}, false, true, true},
        PathCase{"Fifo", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }, false,
                 false, true},
        PathCase{"Directory", [](const fs::path& f) { fs::create_directory(f); }, false, false,
                 true},
        PathCase{"SymlinkToDevice", [](const fs::path& f) { fs::create_symlink("/dev/null", f); },
                 false, false, true},
        PathCase{"SymlinkToRegularFile",
                 [](const fs::path& f) {
                   write_at(f.parent_path() / "elsewhere.json", R"({"enabled":true})");
                   fs::create_symlink(f.parent_path() / "elsewhere.json", f);
                 },
                 true, true, true},
        // An "on" file that cannot be rewritten is removed on the switch off, so the next start
        // is off as the user asked.
        PathCase{"ReadOnlyOnFile",
                 [](const fs::path& f) {
                   write_at(f, R"({"enabled":true})");
                   fs::permissions(f, fs::perms::owner_read);
                 },
                 true, true, true},
        PathCase{"ReadOnlyOffFile",
                 [](const fs::path& f) {
                   write_at(f, R"({"enabled":false})");
                   fs::permissions(f, fs::perms::owner_read);
                 },
                 false, running_as_root(), true},
        PathCase{"ReadOnlyFolderWithOnFile",
                 [](const fs::path& f) {
                   write_at(f, R"({"enabled":true})");
                   fs::permissions(f, fs::perms::owner_read);
                   fs::permissions(f.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
                 },
                 true, true, running_as_root()},
        PathCase{"ReadOnlyFolderWithoutFile",
                 [](const fs::path& f) {
                   fs::permissions(f.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
                 },
                 false, running_as_root(), true}),
    [](const auto& info) { return std::string(info.param.name); });

struct ContentCase {
  const char* name;
  std::string bytes;
  bool on;
};

class SettingsContentTest : public SettingsTest,
                            public ::testing::WithParamInterface<ContentCase> {};

TEST_P(SettingsContentTest, ReadsTheTopLevelEnabledAsJson) {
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
        ContentCase{"BlankBeforeColon", R"({"enabled" :true})", true},
        ContentCase{"TabsAndLineEnds", "{\n\t\"enabled\" :\n\ttrue\n}\n", true},
        ContentCase{"OtherKeysBeside", R"({"version":2,"enabled":true})", true},
        ContentCase{"ByteOrderMark", "\xEF\xBB\xBF{\"enabled\":true}", true},
        ContentCase{"CapitalTrue", R"({"enabled":TRUE})", false},
        ContentCase{"StringTrue", R"({"enabled":"true"})", false},
        ContentCase{"NumberOne", R"({"enabled":1})", false},
        ContentCase{"Nested", R"({"x":{"enabled":true}})", false},
        ContentCase{"OffWithOnNested", R"({"enabled":false,"previous":{"enabled":true}})", false},
        ContentCase{"LastOfTwoKeysWins", R"({"enabled":true,"enabled":false})", false},
        ContentCase{"TopLevelArray", R"([{"enabled":true}])", false},
        ContentCase{"LettersAfterTrue", R"({"enabled":trueish})", false},
        ContentCase{"TrailingComma", R"({"enabled":true,})", false},
        ContentCase{"TrailingGarbage", R"({"enabled":true} x)", false},
        ContentCase{"Empty", "", false},
        ContentCase{"NotUtf8", "\xFF\xFE{\"enabled\":true}", false},
        ContentCase{"Utf8WithNul", "\0{\"enabled\":true}"s, false},
        ContentCase{"HugeFile", R"({"enabled":true})" + std::string(1 << 20, ' '), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, EveryFileThisProgramWroteReadsTheSame) {
  for (const bool enabled : {true, false, true}) {
    ASSERT_TRUE(save_enabled(app_, enabled));
    EXPECT_EQ(config_enabled(app_), enabled);
  }
}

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
