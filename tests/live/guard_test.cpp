#include "live/guard.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "fakes.hpp"

namespace imlovar::live {
namespace {

struct GuardCase {
  const char* name;
  bool secure;
  std::optional<std::string> frontmost;
  bool blocked;
};

class IsBlockedTest : public ::testing::TestWithParam<GuardCase> {};

constexpr std::array<std::string_view, 2> BLOCKED = {"com.example.Terminal", "org.example.term"};

TEST_P(IsBlockedTest, Answers) {
  fakes::FakeQueries queries;
  queries.secure = GetParam().secure;
  queries.set_frontmost(GetParam().frontmost);
  EXPECT_EQ(is_blocked(queries, BLOCKED), GetParam().blocked);
}

INSTANTIATE_TEST_SUITE_P(
    Fronts, IsBlockedTest,
    ::testing::Values(GuardCase{"SecureInputBlocksAnywhere", true, "org.gnome.gedit", true},
                      GuardCase{"SecureInputWithNothingInFront", true, std::nullopt, true},
                      GuardCase{"Editor", false, "org.gnome.gedit", false},
                      GuardCase{"NothingInFront", false, std::nullopt, false},
                      GuardCase{"EmptyId", false, "", false},
                      GuardCase{"FirstBlocked", false, "com.example.Terminal", true},
                      GuardCase{"SecondBlocked", false, "org.example.term", true},
                      GuardCase{"OtherCase", false, "com.example.terminal", false},
                      GuardCase{"Prefix", false, "com.example.Terminal2", false},
                      GuardCase{"Contains", false, "my.org.example.term", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IsBlocked, DoesNotAskForTheFrontAppWhileSecureInputIsOn) {
  fakes::FakeQueries queries;
  queries.secure = true;
  EXPECT_TRUE(is_blocked(queries, BLOCKED));
  EXPECT_EQ(queries.frontmost_queries, 0);
}

TEST(IsBlocked, NothingIsBlockedByAnEmptyList) {
  fakes::FakeQueries queries;
  queries.set_frontmost("com.example.Terminal");
  EXPECT_FALSE(is_blocked(queries, {}));
}

}  // namespace
}  // namespace imlovar::live
