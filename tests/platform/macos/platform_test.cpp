// What the macOS platform tells the pipeline: the system's answers and the permission hint. Its
// terminals and settings folder are tested through the pipeline (pipeline_test.cpp).
#include "platform/macos/platform.hpp"


#include "standin_fixture.hpp"

namespace imlovar::platform::macos {
namespace {

class PlatformTest : public StandinTest {
 protected:
  std::unique_ptr<live::Platform> platform_ = make_macos_platform();
};

TEST_F(PlatformTest, AnswersFromTheSystem) {
  auto& queries = platform_->queries();
  standin::set_secure_input(true);
  standin::set_front_app("com.example.Editor");
  EXPECT_TRUE(queries.secure_input_enabled());
  EXPECT_EQ(queries.frontmost_app_id(), "com.example.Editor");
  standin::set_secure_input(false);
  standin::set_front_app(std::nullopt);
  EXPECT_FALSE(queries.secure_input_enabled());
  EXPECT_EQ(queries.frontmost_app_id(), std::nullopt);
}

TEST_F(PlatformTest, TrustIsOnlyAskedAndTheSettingsPaneOpensWhenAskedFor) {
  auto& queries = platform_->queries();
  standin::set_trusted(false);
  EXPECT_FALSE(queries.accessibility_trusted());
  EXPECT_TRUE(standin::opened_urls().empty());
  queries.open_accessibility_settings();
  EXPECT_EQ(standin::opened_urls(),
            std::vector<std::string>{"x-apple.systempreferences:com.apple.settings."
                                     "PrivacySecurity.extension?Privacy_Accessibility"});
  standin::set_trusted(true);
  EXPECT_TRUE(queries.accessibility_trusted());
  EXPECT_EQ(standin::opened_urls().size(), 1u);
}

// The page shows the host's own words, so they are the ones a Mac user reads.
TEST_F(PlatformTest, ThePermissionHintNamesTheSettingsPane) {
  EXPECT_EQ(std::string(platform_->permission_hint()),
            "Enable Imlovar in System Settings \xE2\x86\x92 Accessibility, then toggle again.");
}

}  // namespace
}  // namespace imlovar::platform::macos
