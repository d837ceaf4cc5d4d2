// The guard's and live mode's questions, the configuration folder and the permission hint.
#include "platform/macos/system_queries.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/macos/config.hpp"
#include "standin_fixture.hpp"

namespace imlovar::platform::macos {
namespace {

struct GuardCase {
  const char* name;
  bool secure_input;
  std::optional<std::string> front;
  bool blocked;
};

class GuardTest : public StandinTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(GuardTest, BlocksSecureInputAndTheTwoTerminalsOnly) {
  standin::set_secure_input(GetParam().secure_input);
  standin::set_front_app(GetParam().front);
  EXPECT_EQ(is_blocked(), GetParam().blocked);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GuardTest,
    ::testing::Values(GuardCase{"SecureInput", true, "com.apple.TextEdit", true},
                      GuardCase{"SecureInputNothingInFront", true, std::nullopt, true},
                      GuardCase{"Terminal", false, "com.apple.Terminal", true},
                      GuardCase{"ITerm2", false, "com.googlecode.iterm2", true},
                      GuardCase{"OtherApp", false, "com.apple.TextEdit", false},
                      GuardCase{"NothingInFront", false, std::nullopt, false},
                      GuardCase{"OtherLetterCase", false, "com.apple.terminal", false},
                      GuardCase{"LongerId", false, "com.apple.Terminal.helper", false},
                      GuardCase{"ShorterId", false, "com.googlecode.iterm", false}),
    [](const auto& info) { return std::string(info.param.name); });

using SystemQueriesTest = StandinTest;

TEST_F(SystemQueriesTest, WithSecureInputTheFrontApplicationIsNotAsked) {
  standin::set_secure_input(true);
  EXPECT_TRUE(is_blocked());
  EXPECT_EQ(standin::front_app_queries(), 0);
}

TEST_F(SystemQueriesTest, TrustIsOnlyAskedAndTheSettingsPaneOpensWhenAskedFor) {
  standin::set_trusted(false);
  EXPECT_FALSE(accessibility_trusted());
  EXPECT_TRUE(standin::opened_urls().empty());
  EXPECT_TRUE(open_accessibility_settings());
  EXPECT_EQ(standin::opened_urls(),
            std::vector<std::string>{"x-apple.systempreferences:com.apple.settings."
                                     "PrivacySecurity.extension?Privacy_Accessibility"});
  standin::set_trusted(true);
  EXPECT_TRUE(accessibility_trusted());
  EXPECT_EQ(standin::opened_urls().size(), 1u);
}

// Sets an environment variable for one test.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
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

TEST(ConfigDirectory, IsUnderHomeLibraryApplicationSupport) {
  const ScopedEnv home("HOME", "/Users/test");
  EXPECT_EQ(config_directory(), "/Users/test/Library/Application Support/uz.imlovar.desktop");
}

TEST(ConfigDirectory, WithoutHomeComesFromTheUserDatabase) {
  const passwd* user = getpwuid(getuid());
  ASSERT_NE(user, nullptr);
  const ScopedEnv home("HOME", "");
  EXPECT_EQ(config_directory(),
            std::filesystem::path(user->pw_dir) / "Library/Application Support/uz.imlovar.desktop");
}

// The page shows the same words, from web/panel.
TEST(PermissionHint, IsThePagesHint) {
  std::ifstream page(IMLOVAR_SOURCE_DIR "/web/panel/LiveSwitch.tsx");
  ASSERT_TRUE(page);
  const std::string source{std::istreambuf_iterator<char>(page), {}};
  EXPECT_NE(source.find("\"" + std::string(permission_hint()) + "\""), std::string::npos);
  EXPECT_EQ(permission_hint(),
            "Enable Imlovar in System Settings \xE2\x86\x92 Accessibility, then toggle again.");
}

}  // namespace
}  // namespace imlovar::platform::macos
