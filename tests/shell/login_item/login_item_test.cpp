#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "shell/login_item/autostart.hpp"
#include "shell/login_item/launch_agent.hpp"

namespace imlovar::shell::login_item {
namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "imlovar-login-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

struct ExecCase {
  std::string path;
  std::string exec_line;
};

TEST(AutostartEntryText, QuotesTheExecutableAsDesktopEntriesRequire) {
  const ExecCase cases[] = {
      {"/usr/bin/imlovar", "Exec=/usr/bin/imlovar"},
      {"/opt/my apps/imlovar", "Exec=\"/opt/my apps/imlovar\""},
      {"/opt/100%/imlovar", "Exec=/opt/100%%/imlovar"},
      {"/opt/a$b/imlovar", "Exec=\"/opt/a\\\\$b/imlovar\""},
      {"/opt/a\"b`c/imlovar", "Exec=\"/opt/a\\\\\"b\\\\`c/imlovar\""},
      {"/opt/back\\slash", "Exec=\"/opt/back\\\\\\\\slash\""},
      {"/opt/it's/imlovar", "Exec=\"/opt/it's/imlovar\""},
      {"/opt/tab\there", "Exec=\"/opt/tab\\there\""},
      {"/opt/new\nline", "Exec=\"/opt/new\\nline\""},
      {"/opt/~x;y&z|w", "Exec=\"/opt/~x;y&z|w\""},
      {"/opt/шаҳар/imlovar", "Exec=/opt/шаҳар/imlovar"},
  };
  for (const auto& c : cases) {
    std::string text = autostart_entry("Imlovar", c.path);
    EXPECT_EQ(text, "[Desktop Entry]\nType=Application\nName=Imlovar\n" + c.exec_line + "\n")
        << c.path;
  }
}

TEST(AutostartEntryText, ExecArgumentQuoting) {
  EXPECT_EQ(quote_exec_argument("plain"), "plain");
  EXPECT_EQ(quote_exec_argument(""), "\"\"");
  EXPECT_EQ(quote_exec_argument("a b"), "\"a b\"");
  EXPECT_EQ(quote_exec_argument("a\\b"), "\"a\\\\b\"");
  EXPECT_EQ(quote_exec_argument("50% off"), "\"50%% off\"");
}

using Autostart = TempDir;

TEST_F(Autostart, OnWritesTheEntryOffRemovesItAskFollowsTheFile) {
  AutostartEntry entry("Imlovar", "/usr/bin/imlovar", dir_ / "autostart");
  EXPECT_EQ(*entry.is_enabled(), false);

  EXPECT_TRUE(entry.enable().ok());
  EXPECT_EQ(read(dir_ / "autostart" / "Imlovar.desktop"),
            "[Desktop Entry]\nType=Application\nName=Imlovar\nExec=/usr/bin/imlovar\n");
  EXPECT_EQ(*entry.is_enabled(), true);

  EXPECT_TRUE(entry.disable().ok());
  EXPECT_FALSE(fs::exists(dir_ / "autostart" / "Imlovar.desktop"));
  EXPECT_EQ(*entry.is_enabled(), false);
  EXPECT_TRUE(entry.disable().ok()) << "turning off twice is no failure";
}

TEST_F(Autostart, TurningOnReplacesAStaleEntry) {
  fs::create_directories(dir_ / "autostart");
  std::ofstream(dir_ / "autostart" / "Imlovar.desktop")
      << "[Desktop Entry]\nExec=/old/path/that/was/long\n";
  AutostartEntry entry("Imlovar", "/new", dir_ / "autostart");
  ASSERT_TRUE(entry.enable().ok());
  EXPECT_EQ(read(dir_ / "autostart" / "Imlovar.desktop"),
            "[Desktop Entry]\nType=Application\nName=Imlovar\nExec=/new\n");
}

TEST_F(Autostart, UnwritableDirectoryIsAnError) {
  std::ofstream(dir_ / "autostart") << "a file where the directory should be";
  AutostartEntry entry("Imlovar", "/usr/bin/imlovar", dir_ / "autostart" / "sub");
  EXPECT_FALSE(entry.enable().ok());
}

TEST_F(Autostart, DirectoryFollowsXdgConfigHomeThenHome) {
  std::string saved_config = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
  std::string saved_home = getenv("HOME") ? getenv("HOME") : "";
  setenv("XDG_CONFIG_HOME", (dir_ / "cfg").c_str(), 1);
  setenv("HOME", (dir_ / "home").c_str(), 1);
  EXPECT_EQ(autostart_directory(), dir_ / "cfg" / "autostart");
  setenv("XDG_CONFIG_HOME", "relative/cfg", 1);
  EXPECT_EQ(autostart_directory(), dir_ / "home" / ".config" / "autostart");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(autostart_directory(), dir_ / "home" / ".config" / "autostart");

  AutostartEntry entry("Imlovar", "/usr/bin/imlovar");
  ASSERT_TRUE(entry.enable().ok());
  EXPECT_TRUE(fs::exists(dir_ / "home" / ".config" / "autostart" / "Imlovar.desktop"));

  setenv("HOME", saved_home.c_str(), 1);
  if (saved_config.empty())
    unsetenv("XDG_CONFIG_HOME");
  else
    setenv("XDG_CONFIG_HOME", saved_config.c_str(), 1);
}

TEST(CurrentExecutable, IsTheCanonicalPathOfThisProgram) {
  auto path = current_executable();
  ASSERT_TRUE(path.has_value());
  EXPECT_TRUE(path->is_absolute());
  EXPECT_EQ(*path, fs::canonical(*path));
  EXPECT_EQ(path->filename(), "login_item_test");
}

TEST(LaunchAgentPlist, BytesForAnOrdinaryPath) {
  EXPECT_EQ(launch_agent_plist("Imlovar", "/Applications/Imlovar.app/Contents/MacOS/imlovar"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
            "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
            "<plist version=\"1.0\">\n"
            "<dict>\n"
            "  <key>Label</key>\n"
            "  <string>Imlovar</string>\n"
            "  <key>ProgramArguments</key>\n"
            "  <array>\n"
            "    <string>/Applications/Imlovar.app/Contents/MacOS/imlovar</string>\n"
            "  </array>\n"
            "  <key>RunAtLoad</key>\n"
            "  <true/>\n"
            "</dict>\n"
            "</plist>\n");
}

TEST(LaunchAgentPlist, EscapesMarkupAndRefusesControlCharacters) {
  auto text = launch_agent_plist("A&B", "/Users/me/<odd> & \"dir\"/imlovar");
  ASSERT_TRUE(text.has_value());
  EXPECT_NE(text->find("<string>A&amp;B</string>"), std::string::npos);
  EXPECT_NE(text->find("<string>/Users/me/&lt;odd&gt; &amp; \"dir\"/imlovar</string>"),
            std::string::npos);
  EXPECT_EQ(launch_agent_plist("Imlovar", std::string("/bad\x01path")), std::nullopt);
}

using LaunchAgentFile = TempDir;

TEST_F(LaunchAgentFile, OnWritesTheListOffRemovesItAskFollowsTheFile) {
  LaunchAgent agent("Imlovar", "/Applications/Imlovar.app/Contents/MacOS/imlovar", dir_);
  const fs::path file = dir_ / "Library" / "LaunchAgents" / "Imlovar.plist";
  EXPECT_EQ(*agent.is_enabled(), false);
  ASSERT_TRUE(agent.enable().ok());
  EXPECT_EQ(read(file),
            *launch_agent_plist("Imlovar", "/Applications/Imlovar.app/Contents/MacOS/imlovar"));
  EXPECT_EQ(*agent.is_enabled(), true);
  ASSERT_TRUE(agent.disable().ok());
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(*agent.is_enabled(), false);
}

}  // namespace
}  // namespace imlovar::shell::login_item
