#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <asio/thread_pool.hpp>
#include <thread>

#include "fakes.hpp"
#include "live/guard.hpp"
#include "live/keytap.hpp"

namespace imlovar::live {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::IsEmpty;

auto word_is(const char* word) { return Field(&fakes::Request::word, word); }

class TapTest : public ::testing::Test {
 protected:
  ~TapTest() override {
    tap_.reset();
    pool_.join();
  }

  void start() {
    tap_ = start_tap(app_);
    ASSERT_TRUE(tap_.has_value());
  }

  void stop() {
    tap_->stop();
    tap_.reset();
  }

  fakes::KeyFeed& keys() { return *app_->fake_platform().feed; }
  fakes::FakeQueries& queries() { return app_->fake_platform().queries_; }

  // The words sent to the page, once `count` of them have been.
  std::vector<fakes::Request> words(std::size_t count) {
    EXPECT_TRUE(app_->wait_for_requests(count));
    return app_->requests();
  }

  asio::thread_pool pool_{2};
  // Nobody answers; the short limit only lets the pool drain quickly.
  std::shared_ptr<fakes::FakeApp> app_ =
      std::make_shared<fakes::FakeApp>(pool_.get_executor(), 10ms);
  std::optional<TapHandle> tap_;
};

TEST_F(TapTest, SendsAFinishedWordToThePageAndCountsEveryKey) {
  start();
  const auto before = GENERATION.load();
  ASSERT_TRUE(keys().type(U"шаҳар "));
  ASSERT_TRUE(keys().press(fakes::pressed(key::LEFT)));  // Left: reset, still counted
  EXPECT_EQ(GENERATION.load(), before + 7);
  EXPECT_THAT(words(1), ElementsAre(word_is("шаҳар")));
}

// A key typed through a keycode bound for a moment may reach the application as another
// character: its word is left as typed, and so is the next one's fate decided by its own keys.
TEST_F(TapTest, LeavesAWordWithAnUncertainKeyAsTyped) {
  start();
  ASSERT_TRUE(keys().type(U"йил"));
  ASSERT_TRUE(keys().press(fakes::uncertain(1)));  // the «и»
  ASSERT_TRUE(keys().type(U" choy "));
  EXPECT_THAT(words(1), ElementsAre(word_is("choy")));
}

struct UncertainCase {
  const char* name;
  std::size_t keys_ago;  // after "ab " was typed
  std::uint64_t generations;  // counted beyond the three keys
};

class UncertainAfterTheWordTest : public TapTest, public ::testing::WithParamInterface<UncertainCase> {};

// After the word ended, its replacement may still be on its way: a key of that word gone
// uncertain calls it off, as a key typed after it would; an older key changes nothing.
TEST_P(UncertainAfterTheWordTest, CallsOffTheReplacementOfTheWordThatEnded) {
  start();
  ASSERT_TRUE(keys().type(U"xy "));
  const auto before = GENERATION.load();
  ASSERT_TRUE(keys().type(U"ab "));
  ASSERT_TRUE(keys().press(fakes::uncertain(GetParam().keys_ago)));
  EXPECT_EQ(GENERATION.load(), before + 3 + GetParam().generations);
}

INSTANTIATE_TEST_SUITE_P(Keys, UncertainAfterTheWordTest,
                         ::testing::Values(UncertainCase{"TheTerminator", 0, 1}, UncertainCase{"ALetter", 2, 1},
                                           UncertainCase{"TheWordBefore", 3, 0}, UncertainCase{"NoSuchKey", 99, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A backend's offer to hold a key: counts the holds and sees whether the last is still held.
class FakeHolder final : public KeyHolder {
 public:
  std::shared_ptr<HeldKey> hold() override {
    auto held = std::make_shared<HeldKey>();
    last_ = held;
    ++holds_;
    return held;
  }
  int holds() const { return holds_; }
  bool holding() const { return !last_.expired(); }

 private:
  int holds_ = 0;
  std::weak_ptr<HeldKey> last_;
};

fakes::ScriptedKey held(std::int64_t key_code, KeyHolder& holder, bool command = false) {
  auto key = fakes::pressed(key_code);
  key.holder = &holder;
  key.command = command;
  return key;
}

// Where the backend can hold them, Return, Enter and Tab end the word; the key is held while the
// word's task runs and let go when it ends (here: the page never answers).
TEST_F(TapTest, AHoldableKeyEndsTheWordAndIsHeldUntilItsTaskEnds) {
  start();
  for (const auto code : {key::RETURN, key::KEYPAD_ENTER, key::TAB}) {
    SCOPED_TRACE(code);
    FakeHolder holder;
    ASSERT_TRUE(keys().type(U"раҳмат"));
    ASSERT_TRUE(keys().press(held(code, holder)));
    EXPECT_EQ(holder.holds(), 1);
    const auto deadline = std::chrono::steady_clock::now() + fakes::HANG_GUARD;
    while (holder.holding() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(1ms);
    }
    EXPECT_FALSE(holder.holding());
  }
  EXPECT_THAT(words(3), ElementsAre(word_is("раҳмат"), word_is("раҳмат"), word_is("раҳмат")));
}

TEST_F(TapTest, AHoldableKeyIsNotHeldWithoutAWordOrAsAShortcut) {
  start();
  FakeHolder holder;
  ASSERT_TRUE(keys().press(held(key::RETURN, holder)));  // nothing typed before it
  ASSERT_TRUE(keys().type(U"choy "));
  ASSERT_TRUE(keys().press(held(key::RETURN, holder)));  // the word already ended
  ASSERT_TRUE(keys().type(U"non"));
  ASSERT_TRUE(keys().press(held(key::RETURN, holder, /*command=*/true)));  // a shortcut: resets
  ASSERT_TRUE(keys().type(U" "));
  EXPECT_EQ(holder.holds(), 0);
  EXPECT_THAT(words(1), ElementsAre(word_is("choy")));
}

TEST_F(TapTest, AHeldKeyEndingAKeptWordGoesOnAtOnce) {
  app_->live_mode().kept_words().add("check");
  start();
  FakeHolder holder;
  ASSERT_TRUE(keys().type(U"check"));
  ASSERT_TRUE(keys().press(held(key::RETURN, holder)));
  EXPECT_EQ(holder.holds(), 1);
  EXPECT_FALSE(holder.holding());  // let go before the key was answered
  EXPECT_TRUE(app_->requests().empty());
}

struct BlockCase {
  const char* name;
  bool secure;
  std::optional<std::string> frontmost;
};

class BlockedTapTest : public TapTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BlockedTapTest, KeysWhileBlockedAreIgnoredAndThePartialWordSurvives) {
  start();
  ASSERT_TRUE(keys().type(U"ab"));
  queries().secure = GetParam().secure;
  queries().set_frontmost(GetParam().frontmost);
  const auto before = GENERATION.load();
  ASSERT_TRUE(keys().type(U"xy z"));
  ASSERT_TRUE(keys().press(fakes::pressed(key::BACKSPACE)));
  ASSERT_TRUE(keys().press(fakes::pressed(key::RETURN)));
  EXPECT_EQ(GENERATION.load(), before);
  queries().secure = false;
  queries().set_frontmost("org.gnome.gedit");
  ASSERT_TRUE(keys().type(U"c "));
  EXPECT_THAT(words(1), ElementsAre(word_is("abc")));
}

INSTANTIATE_TEST_SUITE_P(Guards, BlockedTapTest,
                         ::testing::Values(BlockCase{"SecureInput", true, "org.gnome.gedit"},
                                           BlockCase{
                                               "Terminal", false,
                                               std::string(fakes::FakePlatform::BLOCKED_IDS[0])}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TapTest, StopDropsThePartialWordAndTheNextTapStartsEmpty) {
  start();
  ASSERT_TRUE(keys().type(U"ab"));
  stop();
  EXPECT_EQ(keys().running(), 0);
  start();
  ASSERT_TRUE(keys().type(U"c "));
  EXPECT_THAT(words(1), ElementsAre(word_is("c")));
}

TEST_F(TapTest, StartFailsQuietlyWhenTheKeyboardCannotBeObserved) {
  keys().fail_runs(KeyboardSource::RunResult::NoTap);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(start_tap(app_).has_value());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(keys().runs(), 1);
  EXPECT_EQ(keys().running(), 0);
}

TEST_F(TapTest, StartFailsWithAMessageWhenTheSourceCannotJoinTheLoop) {
  keys().fail_runs(KeyboardSource::RunResult::NoRunLoop);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(start_tap(app_).has_value());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "failed to create runloop source\n");
}

TEST_F(TapTest, AFailingSourceEndsOnlyItsOwnThread) {
  keys().throw_in_runs();
  EXPECT_FALSE(start_tap(app_).has_value());
  EXPECT_EQ(keys().running(), 0);
}

TEST_F(TapTest, NothingTypedIsWrittenToTheTerminal) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  start();
  ASSERT_TRUE(keys().type(U"secret word "));
  words(2);
  stop();
  pool_.join();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

}  // namespace
}  // namespace imlovar::live
