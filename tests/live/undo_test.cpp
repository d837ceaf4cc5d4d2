// Undoing a replacement with the Backspace that follows it, and the words kept as written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <asio/thread_pool.hpp>
#include <map>

#include "fakes.hpp"
#include "live/keytap.hpp"
#include "live/live_mode.hpp"

namespace imlovar::live {
namespace {

using namespace std::chrono_literals;
using fakes::key_down;
using fakes::key_up;
using fakes::Posted;
using fakes::text_event;
using ::testing::ElementsAre;
using ::testing::Field;

std::vector<Posted> edit(int backspaces, std::string text) {
  std::vector<Posted> events;
  for (int i = 0; i < backspaces; ++i) {
    events.push_back(key_down(key::BACKSPACE));
    events.push_back(key_up(key::BACKSPACE));
  }
  events.push_back(text_event(std::move(text)));
  return events;
}

std::vector<Posted> after(const std::vector<Posted>& all, std::size_t skip) {
  return {all.begin() + static_cast<std::ptrdiff_t>(std::min(skip, all.size())), all.end()};
}

auto word_is(const char* word) { return Field(&fakes::Request::word, word); }

class UndoTest : public ::testing::Test {
 protected:
  UndoTest() {
    page_.listen(*app_);
    tap_ = start_tap(app_);
  }
  ~UndoTest() override {
    tap_.reset();
    pool_.join();
  }

  fakes::KeyFeed& keys() { return *app_->fake_platform().feed; }
  fakes::FakePoster& poster() { return app_->fake_platform().poster_; }
  fakes::FakeQueries& queries() { return app_->fake_platform().queries_; }
  KeptWords& kept() { return app_->live_mode().kept_words(); }

  // Types «choy » and waits for its replacement «çoy »: 5 Backspace presses and the text.
  void type_and_see_replaced() {
    ASSERT_TRUE(keys().type(U"choy "));
    ASSERT_TRUE(poster().wait_for_posted(11));
    ASSERT_EQ(poster().posted(), edit(5, "çoy "));
  }

  bool backspace() { return keys().press(fakes::pressed(key::BACKSPACE)); }

  // Nothing happens for a moment: no event posted beyond `count`.
  bool stays_at(std::size_t count) {
    std::this_thread::sleep_for(100ms);
    return poster().posted().size() == count;
  }

  asio::thread_pool pool_{2};
  std::shared_ptr<fakes::FakeApp> app_ = std::make_shared<fakes::FakeApp>(pool_.get_executor(), 2s);
  fakes::FakePage page_{
      app_->bridge(), [](const std::string& word) -> std::optional<std::string> {
        static const std::map<std::string, std::string> SPELLINGS = {
            {"choy", "çoy"}, {"Choy", "Çoy"}, {"choyxona", "çoyxona"}, {"check", "çeck"}};
        const auto found = SPELLINGS.find(word);
        return found == SPELLINGS.end() ? word : found->second;
      }};
  std::optional<TapHandle> tap_;
};

TEST_F(UndoTest, BackspaceRightAfterAReplacementTypesTheWordBackAndTypingContinuesIt) {
  type_and_see_replaced();
  ASSERT_TRUE(backspace());  // the user's Backspace erased the space
  ASSERT_TRUE(poster().wait_for_posted(11 + 7));
  EXPECT_EQ(after(poster().posted(), 11), edit(3, "choy"));  // «çoy» goes, «choy» comes back
  ASSERT_TRUE(keys().type(U"xona "));
  EXPECT_TRUE(app_->wait_for_requests(2));
  EXPECT_THAT(app_->requests(), ElementsAre(word_is("choy"), word_is("choyxona")));
  EXPECT_TRUE(kept().words().empty());
}

TEST_F(UndoTest, AWordEndedRightAfterTheUndoIsKeptAndNeverSentAgain) {
  type_and_see_replaced();
  ASSERT_TRUE(backspace());
  ASSERT_TRUE(poster().wait_for_posted(18));
  ASSERT_TRUE(keys().type(U" "));
  EXPECT_THAT(kept().words(), ElementsAre("choy"));
  ASSERT_TRUE(keys().type(U"Choy CHOY choy. kitob "));
  EXPECT_TRUE(app_->wait_for_requests(2));
  EXPECT_TRUE(stays_at(18));
  EXPECT_THAT(app_->requests(), ElementsAre(word_is("choy"), word_is("kitob")));
}

TEST_F(UndoTest, NoUndoWhenAnotherKeyCameFirst) {
  type_and_see_replaced();
  ASSERT_TRUE(keys().type(U"a"));
  ASSERT_TRUE(backspace());
  EXPECT_TRUE(stays_at(11));
}

TEST_F(UndoTest, NoUndoOnceTheFocusMoved) {
  type_and_see_replaced();
  queries().focus = 2;
  ASSERT_TRUE(backspace());
  EXPECT_TRUE(stays_at(11));
}

TEST_F(UndoTest, NoUndoWhereThePlatformCannotTellTheFocus) {
  queries().knows_focus = false;
  type_and_see_replaced();
  ASSERT_TRUE(backspace());
  EXPECT_TRUE(stays_at(11));
}

TEST_F(UndoTest, ASecondBackspaceUndoesNothingMore) {
  type_and_see_replaced();
  ASSERT_TRUE(backspace());
  ASSERT_TRUE(poster().wait_for_posted(18));
  ASSERT_TRUE(backspace());  // erases the «y» of «choy», as the user meant
  EXPECT_TRUE(stays_at(18));
  ASSERT_TRUE(keys().type(U"o "));
  EXPECT_TRUE(app_->wait_for_requests(2));
  EXPECT_THAT(app_->requests(), ElementsAre(word_is("choy"), word_is("choo")));
}

TEST_F(UndoTest, AnUndoThatCannotBeMadeWholePostsNothingAndLearnsNothing) {
  type_and_see_replaced();
  poster().failing_event = 2;  // the second Backspace of the undo
  ASSERT_TRUE(backspace());
  EXPECT_TRUE(stays_at(11));
  ASSERT_TRUE(keys().type(U" "));
  EXPECT_TRUE(kept().words().empty());
}

TEST_F(UndoTest, NothingIsUndoneOrLearnedWhereSecureInputIsOn) {
  type_and_see_replaced();
  queries().secure = true;
  ASSERT_TRUE(backspace());
  ASSERT_TRUE(keys().type(U" "));
  EXPECT_TRUE(stays_at(11));
  EXPECT_TRUE(kept().words().empty());
}

TEST_F(UndoTest, NoUndoForAReplacementThatWasCancelled) {
  // A key counted before the answer arrives: the word stays as typed, nothing to undo.
  auto answer = app_->on_request;
  app_->on_request = [answer](const fakes::Request& request) {
    GENERATION.fetch_add(1);
    return answer(request);
  };
  ASSERT_TRUE(keys().type(U"choy "));
  EXPECT_TRUE(app_->wait_for_requests(1));
  ASSERT_TRUE(backspace());
  EXPECT_TRUE(stays_at(0));
}

}  // namespace
}  // namespace imlovar::live
