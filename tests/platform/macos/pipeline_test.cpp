// The live pipeline on the macOS backend: typed words reach the page and are retyped, through the
// real live mode, tap callback, word task and bridge, and the simulated event system.
#include <Carbon/Carbon.h>

#include <asio/thread_pool.hpp>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>

#include "fakes.hpp"
#include "live/bridge.hpp"
#include "live/controller.hpp"
#include "live/keytap.hpp"
#include "platform/macos/own_events.hpp"
#include "platform/macos/platform.hpp"
#include "platform/macos/system_queries.hpp"
#include "standin_fixture.hpp"

namespace imlovar::platform::macos {
namespace {

namespace fs = std::filesystem;

// A stand-in for the transform engine: "sh" is spelled "ş".
std::optional<std::string> respell(const std::string& word) {
  std::string out;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (word.compare(i, 2, "sh") == 0) {
      out += "\xC5\x9F";
      ++i;
    } else {
      out += word[i];
    }
  }
  return out;
}

// The application as the pipeline sees it, with the macOS platform and a page that respells.
class MacApp final : public live::App {
 public:
  explicit MacApp(asio::any_io_executor runtime) : runtime_(std::move(runtime)) {}

  bool emit(std::string_view event, std::string payload_json) override {
    if (event != live::TRANSFORM_REQUEST_EVENT) return true;
    const auto payload = nlohmann::json::parse(payload_json);
    live::fakes::Request request{payload.at("id").get<std::uint64_t>(),
                                 payload.at("word").get<std::string>()};
    {
      const std::lock_guard lock(mutex_);
      words_.push_back(request.word);
    }
    page_.receive(std::move(request));
    return true;
  }
  live::TransformBridge& bridge() override { return bridge_; }
  live::LiveMode& live_mode() override { return live_mode_; }
  asio::any_io_executor runtime() override { return runtime_; }
  live::Platform& platform() override { return *platform_; }

  std::vector<std::string> words() const {
    const std::lock_guard lock(mutex_);
    return words_;
  }

 private:
  asio::any_io_executor runtime_;
  std::unique_ptr<live::Platform> platform_ = make_macos_platform();
  live::TransformBridge bridge_{live::TRANSFORM_TIMEOUT};
  live::fakes::FakePage page_{bridge_, respell};
  live::LiveMode live_mode_;
  mutable std::mutex mutex_;
  std::vector<std::string> words_;
};

class PipelineTest : public StandinTest {
 protected:
  // The setting goes under a home folder of the test's own.
  PipelineTest() {
    if (const char* home = std::getenv("HOME")) old_home_ = home;
    std::string pattern = (fs::path(::testing::TempDir()) / "imlovar-macos-XXXXXX").string();
    home_ = mkdtemp(pattern.data());
    setenv("HOME", home_.c_str(), 1);
  }
  ~PipelineTest() override {
    app_->live_mode().stop();
    pool_.join();
    app_.reset();
    if (old_home_) {
      setenv("HOME", old_home_->c_str(), 1);
    } else {
      unsetenv("HOME");
    }
    std::error_code ignored;
    fs::remove_all(home_, ignored);
  }

  // One key per character, as the keyboard would deliver them (BMP text only); '\b' is the
  // Delete (backspace) key.
  static void type(std::u16string_view text) {
    for (const char16_t unit : text) {
      if (unit == u'\b') {
        standin::press({.key_code = kVK_Delete});
      } else {
        standin::press({.key_code = CGKeyCode(unit == u' ' ? 49 : 0),  // the space bar, or a letter
                        .text = std::u16string(1, unit)});
      }
    }
  }

  std::optional<std::string> old_home_;
  fs::path home_;
  asio::thread_pool pool_{2};
  std::shared_ptr<MacApp> app_ = std::make_shared<MacApp>(pool_.get_executor());
};

struct RetypeCase {
  const char* name;
  std::u16string typed;                // a word and a space
  std::size_t erased;                  // characters on screen: the word and its space
  std::vector<std::u16string> pieces;  // the text events of its replacement
  std::u32string field;                // what the application shows afterwards
};

class RetypeTest : public PipelineTest, public ::testing::WithParamInterface<RetypeCase> {};

TEST_P(RetypeTest, AFinishedWordIsErasedAndRetypedAndItsEventsPassTheTap) {
  const auto& c = GetParam();
  ASSERT_TRUE(live::set_live_transform(app_, true));
  type(c.typed);
  ASSERT_TRUE(standin::wait_until_idle());
  const auto generation = live::GENERATION.load();

  const std::size_t events = 2 * c.erased + 2 * c.pieces.size();
  ASSERT_TRUE(standin::wait_until_posted(events));
  ASSERT_TRUE(standin::wait_until_idle());

  std::vector<standin::PostedEvent> expected;
  const auto tagged = [](CGKeyCode key_code, bool down, std::u16string text = {}) {
    return standin::PostedEvent{kCGHIDEventTap,  down ? kCGEventKeyDown : kCGEventKeyUp,
                                key_code,        OWN_EVENT_TAG,
                                std::move(text), kCGEventSourceStateHIDSystemState};
  };
  for (std::size_t i = 0; i < c.erased; ++i) {
    expected.push_back(tagged(kVK_Delete, true));
    expected.push_back(tagged(kVK_Delete, false));
  }
  for (const auto& piece : c.pieces) {
    expected.push_back(tagged(TEXT_KEY_CODE, true, piece));
    expected.push_back(tagged(TEXT_KEY_CODE, false));
  }
  EXPECT_EQ(standin::posted(), expected);
  EXPECT_EQ(live::GENERATION.load(), generation) << "our own events were counted as keys";
  EXPECT_EQ(standin::focused_text(), c.field);
}

INSTANTIATE_TEST_SUITE_P(
    Words, RetypeTest,
    ::testing::Values(RetypeCase{"Short", u"shahar ", 7, {u"\u015Fahar "}, U"\u015Fahar "},
                      RetypeCase{"Corrected", u"shax\bhar ", 7, {u"\u015Fahar "}, U"\u015Fahar "},
                      RetypeCase{"LongerThanOneEvent",
                                 u"shaharlarimizdagilarningsh ",
                                 27,
                                 {u"\u015Faharlarimizdagilarn", u"ing\u015F "},
                                 U"\u015Faharlarimizdagilarning\u015F "}),
    [](const auto& info) { return std::string(info.param.name); });

// This backend cannot yet tell whether the focus moved since the replacement (a click into
// another field), so a Backspace after it is only the user's own: it erases the space and
// nothing is typed back.
TEST_F(PipelineTest, ABackspaceAfterAReplacementIsOnlyTheUsersOwn) {
  ASSERT_TRUE(live::set_live_transform(app_, true));
  type(u"shahar ");
  ASSERT_TRUE(standin::wait_until_posted(2 * 7 + 2));
  ASSERT_TRUE(standin::wait_until_idle());
  type(u"\b");
  ASSERT_TRUE(standin::wait_until_idle());
  EXPECT_EQ(standin::posted().size(), 2u * 7 + 2);
  EXPECT_EQ(standin::focused_text(), U"\u015Fahar");
}

struct LeftAloneCase {
  const char* name;
  bool secure_input;
  std::optional<std::string> front;
};

class LeftAloneTest : public PipelineTest, public ::testing::WithParamInterface<LeftAloneCase> {};

TEST_P(LeftAloneTest, TheWordIsNeitherSentNorCounted) {
  ASSERT_TRUE(live::set_live_transform(app_, true));
  standin::set_secure_input(GetParam().secure_input);
  standin::set_front_app(GetParam().front);
  const auto generation = live::GENERATION.load();
  type(u"shahar ");
  ASSERT_TRUE(standin::wait_until_idle());
  EXPECT_TRUE(app_->words().empty());
  EXPECT_EQ(live::GENERATION.load(), generation);
  EXPECT_TRUE(standin::posted().empty());
  EXPECT_EQ(standin::focused_text(), U"shahar ");
}

INSTANTIATE_TEST_SUITE_P(Cases, LeftAloneTest,
                         ::testing::Values(LeftAloneCase{"SecureInput", true, "com.apple.TextEdit"},
                                           LeftAloneCase{"Terminal", false, "com.apple.Terminal"},
                                           LeftAloneCase{"ITerm2", false, "com.googlecode.iterm2"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
  const char* name;
  bool trusted;
  standin::Failures failures;
  std::size_t settings_opened;
  const char* message;  // on standard error
};

class RefusalTest : public PipelineTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, LiveTransformIsRefusedAndOnlyAMissingPermissionOpensTheSettingsPane) {
  const auto& c = GetParam();
  standin::set_trusted(c.trusted);
  standin::set_failures(c.failures);
  for (std::size_t attempt = 1; attempt <= 2; ++attempt) {
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(live::set_live_transform(app_, true));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.message);
    EXPECT_FALSE(app_->live_mode().is_enabled());
    EXPECT_TRUE(standin::taps().empty());
    const std::vector<std::string> opened(c.settings_opened * attempt,
                                          std::string(ACCESSIBILITY_SETTINGS_URL));
    EXPECT_EQ(standin::opened_urls(), opened);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusalTest,
                         ::testing::Values(RefusalCase{"NoPermission", false, {}, 1, ""},
                                           RefusalCase{
                                               "NoTap", true, {.tap_creation = true}, 0, ""},
                                           RefusalCase{"NoRunLoopSource",
                                                       true,
                                                       {.port_source_creation = true},
                                                       0,
                                                       "failed to create runloop source\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The switch is remembered in the backend's folder.
TEST_F(PipelineTest, TheSwitchIsKeptUnderApplicationSupport) {
  ASSERT_TRUE(live::set_live_transform(app_, true));
  EXPECT_TRUE(fs::is_regular_file(home_ / "Library/Application Support/uz.imlovar.desktop" /
                                  "live-transform.json"));
}

}  // namespace
}  // namespace imlovar::platform::macos
