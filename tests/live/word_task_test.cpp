#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <asio/thread_pool.hpp>

#include "fakes.hpp"
#include "live/keytap.hpp"

namespace imlovar::live {
namespace {

using namespace std::chrono_literals;
using fakes::key_down;
using fakes::key_up;
using fakes::Posted;
using fakes::text_event;

std::vector<Posted> backspaces_then(int presses, std::string text) {
  std::vector<Posted> events;
  for (int i = 0; i < presses; ++i) {
    events.push_back(key_down(51));
    events.push_back(key_up(51));
  }
  events.push_back(text_event(std::move(text)));
  return events;
}

class WordTaskTest : public ::testing::Test {
 protected:
  explicit WordTaskTest(std::chrono::steady_clock::duration timeout = 1h)
      : app_(std::make_shared<fakes::FakeApp>(pool_.get_executor(), timeout)) {}
  ~WordTaskTest() override { pool_.join(); }

  // The page answers every word with `output` from within the emit.
  void answer_with(std::optional<std::string> output, bool key_in_between = false) {
    app_->on_request = [this, output, key_in_between](const fakes::Request& request) {
      if (key_in_between) GENERATION.fetch_add(1);
      if (output) submit_transform(app_->bridge(), request.id, *output);
      return true;
    };
  }

  // Runs the word's task to its end.
  std::vector<Posted> finish(std::string text, std::size_t count, char32_t terminator) {
    on_word(app_, FinishedWord{std::move(text), count, terminator});
    pool_.join();
    return app_->fake_platform().poster_.posted();
  }

  asio::thread_pool pool_{2};
  std::shared_ptr<fakes::FakeApp> app_;
};

TEST_F(WordTaskTest, RetypesAWordTheAnswerChanges) {
  fakes::FakePage page(app_->bridge(), [](const std::string&) { return "şahar"; });
  page.listen(*app_);
  EXPECT_EQ(finish("shahar", 6, U' '), backspaces_then(7, "şahar "));
  EXPECT_THAT(app_->requests(),
              ::testing::ElementsAre(::testing::Field(&fakes::Request::word, "shahar")));
}

// A word of MAX_REPLACED_WORD_CHARS letters is still retyped; one more letter and it is not
// even sent to the page.
TEST_F(WordTaskTest, WordsLongerThanTheLimitAreLeftAsTyped) {
  fakes::FakePage page(app_->bridge(), [](const std::string& word) { return word + "!"; });
  page.listen(*app_);
  const std::string longest(MAX_REPLACED_WORD_CHARS, 'a');
  on_word(app_, FinishedWord{longest + "b", longest.size() + 1, U' '});
  EXPECT_EQ(finish(longest, longest.size(), U' '),
            backspaces_then(static_cast<int>(longest.size()) + 1, longest + "! "));
  EXPECT_THAT(app_->requests(),
              ::testing::ElementsAre(::testing::Field(&fakes::Request::word, longest)));
}

TEST_F(WordTaskTest, DropsTheReplacementWhenAKeyCameInBetween) {
  answer_with("şahar", /*key_in_between=*/true);
  EXPECT_THAT(finish("shahar", 6, U' '), ::testing::IsEmpty());
}

// The tap lags behind: a key typed before the burst reaches it only during the poster's wait.
TEST_F(WordTaskTest, DropsTheReplacementWhenAKeyArrivesDuringThePostersWait) {
  answer_with("şahar");
  app_->fake_platform().poster_.on_wait = [] {
    GENERATION.fetch_add(1);
    return true;
  };
  EXPECT_THAT(finish("shahar", 6, U' '), ::testing::IsEmpty());
  EXPECT_EQ(app_->fake_platform().poster_.waits.load(), 1);
}

TEST_F(WordTaskTest, DropsTheReplacementWhenThePosterCannotConfirmEarlierKeys) {
  answer_with("şahar");
  app_->fake_platform().poster_.on_wait = [] { return false; };
  EXPECT_THAT(finish("shahar", 6, U' '), ::testing::IsEmpty());
}

TEST_F(WordTaskTest, RetypesWhenTheWaitConfirmsNoKeyCameInBetween) {
  answer_with("şahar");
  app_->fake_platform().poster_.on_wait = [] { return true; };
  EXPECT_EQ(finish("shahar", 6, U' '), backspaces_then(7, "şahar "));
  EXPECT_EQ(app_->fake_platform().poster_.waits.load(), 1);
}

TEST_F(WordTaskTest, PostsNothingForAnEqualAnswer) {
  answer_with("özbek");
  EXPECT_THAT(finish("özbek", 5, U'.'), ::testing::IsEmpty());
}

TEST_F(WordTaskTest, EmptyAnswerErasesWordAndTerminatorAndTypesOnlyTheTerminator) {
  answer_with("");
  EXPECT_EQ(finish("abc", 3, U','), backspaces_then(4, ","));
}

TEST_F(WordTaskTest, PostsNothingWhenTheEmitFails) {
  app_->on_request = [](const fakes::Request&) { return false; };
  EXPECT_THAT(finish("abc", 3, U' '), ::testing::IsEmpty());
}

class UnansweredWordTaskTest : public WordTaskTest {
 protected:
  UnansweredWordTaskTest() : WordTaskTest(10ms) {}
};

TEST_F(UnansweredWordTaskTest, LeavesTheWordAsTyped) {
  answer_with(std::nullopt);
  EXPECT_THAT(finish("abc", 3, U' '), ::testing::IsEmpty());
  EXPECT_EQ(app_->bridge().pending_count(), 0u);
}

}  // namespace
}  // namespace imlovar::live
