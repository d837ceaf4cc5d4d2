// The Mac bundle's Info.plist, as the Mac build writes it: it names the program this build makes
// (identifier, version and name of the configuration), keeps it out of the Dock, points at a
// bundle icon that exists and says which macOS it needs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>

#include "shell/config.hpp"

namespace imlovar::shell::macos {
namespace {

// Each top-level key with its value: a string's text, or "true"/"false".
std::map<std::string, std::string> plist_entries(const std::string& path) {
  std::ifstream file(path);
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::map<std::string, std::string> entries;
  const std::regex entry(R"(<key>([^<]*)</key>\s*(?:<string>([^<]*)</string>|<(true|false)/>))");
  for (std::sregex_iterator it(text.begin(), text.end(), entry), end; it != end; ++it) {
    const auto& match = *it;
    entries[match[1]] = match[2].matched ? match[2].str() : match[3].str();
  }
  return entries;
}

TEST(Bundle, InfoPlistNamesTheProgramOfThisBuild) {
  const auto entries = plist_entries(IMLOVAR_INFO_PLIST);
  ASSERT_FALSE(entries.empty()) << IMLOVAR_INFO_PLIST;
  auto config = make_config();
  ASSERT_TRUE(config);
  const Identity& identity = config->identity;

  EXPECT_EQ(entries.at("CFBundleIdentifier"), identity.identifier);
  EXPECT_EQ(entries.at("CFBundleShortVersionString"), identity.version);
  EXPECT_EQ(entries.at("CFBundleVersion"), identity.version);
  EXPECT_EQ(entries.at("CFBundleName"), identity.product_name);
  EXPECT_EQ(entries.at("CFBundleExecutable"), identity.product_name);  // Imlovar.app/…/Imlovar
  EXPECT_EQ(entries.at("CFBundlePackageType"), "APPL");
  // A menu-bar application: no Dock icon and no menu bar of its own.
  EXPECT_EQ(entries.at("LSUIElement"), "true");
  // The panel's bridge needs WKScriptMessageHandlerWithReply, which came with macOS 11.
  EXPECT_TRUE(std::regex_match(entries.at("LSMinimumSystemVersion"), std::regex(R"(\d+\.\d+)")));
  EXPECT_GE(std::stod(entries.at("LSMinimumSystemVersion")), 11.0);
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(IMLOVAR_SOURCE_DIR) / "icons" /
                                               entries.at("CFBundleIconFile")))
      << entries.at("CFBundleIconFile");
}

}  // namespace
}  // namespace imlovar::shell::macos
