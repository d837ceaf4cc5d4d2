// The login item on macOS: SMAppService where it exists, the launch agent where it does not.
#include "shell/macos/login_item.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "harness.hpp"
#include "shell/login_item/launch_agent.hpp"

namespace imlovar::shell::macos {
namespace {

namespace appkit = standin::appkit;
using native::AppServiceStatus;

TEST(LoginItemStatus, RegisteredCountsAsOnAlsoWhileAwaitingApproval) {
  EXPECT_EQ(login_item_enabled(AppServiceStatus::Enabled).value(), true);
  EXPECT_EQ(login_item_enabled(AppServiceStatus::RequiresApproval).value(), true);
  EXPECT_EQ(login_item_enabled(AppServiceStatus::NotRegistered).value(), false);
  auto not_found = login_item_enabled(AppServiceStatus::NotFound);
  ASSERT_FALSE(not_found);
  EXPECT_EQ(not_found.error(), "the login item service cannot find the application");
}

class MacLoginItemTest : public test::MacShellTest {};

TEST_F(MacLoginItemTest, TheAppServiceRegistersAndUnregistersTheApplication) {
  appkit::set_app_service(true, AppServiceStatus::NotRegistered);
  auto item = login_item::make_login_item("Imlovar", "/Applications/Imlovar.app/Contents/MacOS/x");
  ASSERT_NE(dynamic_cast<AppServiceLoginItem*>(item.get()), nullptr);
  EXPECT_EQ(item->is_enabled().value(), false);
  EXPECT_TRUE(item->enable());
  EXPECT_EQ(appkit::app_service_status(), AppServiceStatus::Enabled);
  EXPECT_EQ(item->is_enabled().value(), true);
  EXPECT_TRUE(item->disable());
  EXPECT_EQ(appkit::app_service_status(), AppServiceStatus::NotRegistered);
  EXPECT_TRUE(item->disable());  // already off: nothing to do, no failure

  appkit::fail_app_service("Operation not permitted");
  auto failed = item->enable();
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "Operation not permitted");
  // Waiting for approval is on already: nothing is registered again, so nothing fails.
  appkit::set_app_service(true, AppServiceStatus::RequiresApproval);
  EXPECT_TRUE(item->enable());
  EXPECT_FALSE(item->disable());
  // Nothing written to the LaunchAgents folder.
  EXPECT_FALSE(std::filesystem::exists(home() / "Library" / "LaunchAgents"));
}

TEST_F(MacLoginItemTest, WithoutTheAppServiceALaunchAgentIsWritten) {
  appkit::set_app_service(false);
  auto item = login_item::make_login_item("Imlovar", "/Applications/Imlovar.app/Contents/MacOS/x");
  ASSERT_NE(dynamic_cast<login_item::LaunchAgent*>(item.get()), nullptr);
  ASSERT_TRUE(item->enable());
  const auto plist = home() / "Library" / "LaunchAgents" / "Imlovar.plist";
  std::ifstream file(plist);
  const std::string text{std::istreambuf_iterator<char>(file), {}};
  EXPECT_EQ(text, *login_item::launch_agent_plist("Imlovar",
                                                  "/Applications/Imlovar.app/Contents/MacOS/x"));
  EXPECT_EQ(item->is_enabled().value(), true);
  ASSERT_TRUE(item->disable());
  EXPECT_FALSE(std::filesystem::exists(plist));
}

TEST_F(MacLoginItemTest, TheExecutableIsTheCanonicalPathTheLoaderGives) {
  appkit::set_executable_path("/proc/self/../self/exe");
  EXPECT_EQ(login_item::current_executable(), std::filesystem::canonical("/proc/self/exe"));
  appkit::set_executable_path(home().string() + "/gone/Imlovar");
  EXPECT_EQ(login_item::current_executable(), std::nullopt);
  appkit::set_executable_path(std::nullopt);
  EXPECT_EQ(login_item::current_executable(), std::nullopt);
}

}  // namespace
}  // namespace imlovar::shell::macos
