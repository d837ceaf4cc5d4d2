#include "live/controller.hpp"

#include <gtest/gtest.h>

#include <asio/thread_pool.hpp>
#include <cstdlib>
#include <fstream>
#include <latch>
#include <thread>

#include "fakes.hpp"
#include "live/settings.hpp"

namespace imlovar::live {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* ON_TEXT = "{\"enabled\":true}";
constexpr const char* OFF_TEXT = "{\"enabled\":false}";

class LiveModeTest : public ::testing::Test {
 protected:
  LiveModeTest() {
    std::string pattern = (fs::path(::testing::TempDir()) / "imlovar-live-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    app_->fake_platform().set_config_directory(root_ / "uz.imlovar.desktop");
  }
  ~LiveModeTest() override {
    app_->live_mode().stop();
    pool_.join();
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  std::string settings_file() const {
    std::ifstream in(root_ / "uz.imlovar.desktop" / "live-transform.json", std::ios::binary);
    if (!in) return "<missing>";
    return {std::istreambuf_iterator<char>(in), {}};
  }

  LiveMode& live_mode() { return app_->live_mode(); }
  fakes::FakeQueries& queries() { return app_->fake_platform().queries_; }
  fakes::KeyFeed& keys() { return *app_->fake_platform().feed; }

  fs::path root_;
  asio::thread_pool pool_{2};
  std::shared_ptr<fakes::FakeApp> app_ =
      std::make_shared<fakes::FakeApp>(pool_.get_executor(), 10ms);
};

enum class Permission { NotAsked, Granted, Missing };

struct OutcomeCase {
  const char* name;
  bool on;
  bool before;
  Permission permission;
  bool tap_starts;
  bool result;
  const char* file;
  bool settings_opened;
};

class SetLiveTransformTest : public LiveModeTest,
                             public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(SetLiveTransformTest, Outcome) {
  const auto& c = GetParam();
  if (c.before) {
    ASSERT_TRUE(live_mode().start(app_));
  }
  queries().trust_queries = 0;
  const int runs_before = keys().runs();
  // A question that must not be asked is answered "no", which would change the outcome.
  queries().trusted = c.permission == Permission::Granted;
  if (!c.tap_starts) keys().fail_runs(KeyboardSource::RunResult::NoTap);

  EXPECT_EQ(set_live_transform(app_, c.on), c.result);

  EXPECT_EQ(live_mode().is_enabled(), c.result);
  EXPECT_EQ(live_transform_enabled(live_mode()), c.result);
  EXPECT_EQ(keys().running(), c.result ? 1 : 0);
  EXPECT_EQ(settings_file(), c.file);
  EXPECT_EQ(queries().settings_opened, c.settings_opened ? 1 : 0);
  if (c.permission == Permission::NotAsked) {
    EXPECT_EQ(queries().trust_queries, 0);
  }
  const bool tap_tried = c.on && !c.before && c.permission == Permission::Granted;
  EXPECT_EQ(keys().runs() - runs_before, tap_tried ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SetLiveTransformTest,
    ::testing::Values(
        OutcomeCase{"OnWhileOn", true, true, Permission::NotAsked, true, true, ON_TEXT, false},
        OutcomeCase{"OnGrantedStarts", true, false, Permission::Granted, true, true, ON_TEXT,
                    false},
        OutcomeCase{"OnGrantedTapFails", true, false, Permission::Granted, false, false, OFF_TEXT,
                    false},
        OutcomeCase{"OnPermissionMissing", true, false, Permission::Missing, true, false, OFF_TEXT,
                    true},
        OutcomeCase{"OffWhileOn", false, true, Permission::NotAsked, true, false, OFF_TEXT, false},
        OutcomeCase{"OffWhileOff", false, false, Permission::NotAsked, true, false, OFF_TEXT,
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LiveModeTest, EveryRefusedCallOpensTheSettingsAgain) {
  queries().trusted = false;
  EXPECT_FALSE(set_live_transform(app_, true));
  EXPECT_FALSE(set_live_transform(app_, true));
  EXPECT_EQ(queries().settings_opened, 2);
}

TEST_F(LiveModeTest, ToggleFlipsTheStateAndRecordsIt) {
  EXPECT_TRUE(toggle_live_transform(app_));
  EXPECT_TRUE(live_mode().is_enabled());
  EXPECT_EQ(settings_file(), ON_TEXT);
  EXPECT_FALSE(toggle_live_transform(app_));
  EXPECT_FALSE(live_mode().is_enabled());
  EXPECT_EQ(settings_file(), OFF_TEXT);
}

// A switch that cannot be stored still switches; the page is told it will not last, until a
// later switch is stored again.
TEST_F(LiveModeTest, ASwitchThatCannotBeStoredIsReported) {
  EXPECT_TRUE(live_transform_remembered(live_mode()));
  fs::create_directories(root_ / "uz.imlovar.desktop" / "live-transform.json");  // a folder
  EXPECT_TRUE(set_live_transform(app_, true));
  EXPECT_TRUE(live_mode().is_enabled());
  EXPECT_FALSE(live_transform_remembered(live_mode()));
  EXPECT_FALSE(set_live_transform(app_, false));  // a folder there reads as off: off lasts
  EXPECT_TRUE(live_transform_remembered(live_mode()));
  fs::remove(root_ / "uz.imlovar.desktop" / "live-transform.json");
  EXPECT_TRUE(set_live_transform(app_, true));
  EXPECT_TRUE(live_transform_remembered(live_mode()));
  EXPECT_EQ(settings_file(), ON_TEXT);
}

TEST_F(LiveModeTest, StartNeitherWritesTheFileNorOpensTheSettings) {
  queries().trusted = false;
  EXPECT_FALSE(live_mode().start(app_));
  queries().trusted = true;
  EXPECT_TRUE(live_mode().start(app_));
  EXPECT_EQ(settings_file(), "<missing>");
  EXPECT_EQ(queries().settings_opened, 0);
}

TEST_F(LiveModeTest, StaysOnAfterThePermissionIsWithdrawn) {
  ASSERT_TRUE(live_mode().start(app_));
  queries().trusted = false;
  EXPECT_TRUE(live_transform_enabled(live_mode()));
}

TEST_F(LiveModeTest, StopWithoutATapDoesNothing) {
  live_mode().stop();
  EXPECT_FALSE(live_mode().is_enabled());
  EXPECT_EQ(keys().runs(), 0);
}

TEST_F(LiveModeTest, ConcurrentStartsLeaveOneTapRunning) {
  for (int round = 0; round < 20; ++round) {
    std::latch go(2);
    std::atomic<int> started{0};
    auto starter = [&] {
      go.arrive_and_wait();
      if (live_mode().start(app_)) ++started;
    };
    std::thread a(starter), b(starter);
    a.join();
    b.join();
    EXPECT_EQ(started, 2);
    EXPECT_TRUE(live_mode().is_enabled());
    EXPECT_EQ(keys().running(), 1);
    live_mode().stop();
    EXPECT_EQ(keys().running(), 0);
  }
}

}  // namespace
}  // namespace imlovar::live
