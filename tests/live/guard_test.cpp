#include <gtest/gtest.h>

#include "fakes.hpp"
#include "live/guard.hpp"

namespace imlovar::live {
namespace {

struct GuardCase {
  const char* name;
  bool secure;
  std::optional<std::string> frontmost;
  bool blocked;
};

class IsBlockedTest : public ::testing::TestWithParam<GuardCase> {};

TEST_P(IsBlockedTest, Answers) {
  fakes::FakeQueries queries;
  queries.secure = GetParam().secure;
  queries.set_frontmost(GetParam().frontmost);
  EXPECT_EQ(is_blocked(queries), GetParam().blocked);
}

INSTANTIATE_TEST_SUITE_P(
    Fronts, IsBlockedTest,
    ::testing::Values(GuardCase{"SecureInputBlocksAnywhere", true, "org.gnome.gedit", true},
                      GuardCase{"SecureInputWithNothingInFront", true, std::nullopt, true},
                      GuardCase{"Editor", false, "org.gnome.gedit", false},
                      GuardCase{"NothingInFront", false, std::nullopt, false},
                      GuardCase{"EmptyId", false, "", false},
#ifdef __APPLE__
                      GuardCase{"Terminal", false, "com.apple.Terminal", true},
                      GuardCase{"Iterm", false, "com.googlecode.iterm2", true},
                      GuardCase{"Prefix", false, "com.apple.Terminal2", false},
                      GuardCase{"Case", false, "com.apple.terminal", false},
#else
                      GuardCase{"XTerm", false, "XTerm", true},
                      GuardCase{"GnomeTerminal", false, "Gnome-terminal", true},
                      GuardCase{"Kitty", false, "kitty", true},
                      GuardCase{"WezTerm", false, "org.wezfurlong.wezterm", true},
                      GuardCase{"Foot", false, "foot", true},
                      GuardCase{"OtherCase", false, "xterm", false},
                      GuardCase{"Prefix", false, "XTerm2", false},
                      GuardCase{"Contains", false, "MyXTermClone", false},
#endif
                      GuardCase{"Browser", false, "Chromium", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IsBlocked, DoesNotAskForTheFrontAppWhileSecureInputIsOn) {
  fakes::FakeQueries queries;
  queries.secure = true;
  EXPECT_TRUE(is_blocked(queries));
  EXPECT_EQ(queries.frontmost_queries, 0);
}

}  // namespace
}  // namespace imlovar::live
