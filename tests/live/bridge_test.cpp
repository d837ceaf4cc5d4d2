#include "live/bridge.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <asio/co_spawn.hpp>
#include <asio/thread_pool.hpp>
#include <asio/use_future.hpp>
#include <future>
#include <thread>

#include "fakes.hpp"

namespace imlovar::live {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::Field;
using Output = std::optional<std::string>;

class BridgeTest : public ::testing::Test {
 protected:
  ~BridgeTest() override { pool_.join(); }

  void make_app(std::chrono::steady_clock::duration timeout) {
    app_ = std::make_shared<fakes::FakeApp>(pool_.get_executor(), timeout);
  }

  std::future<Output> transform(std::string word) {
    return asio::co_spawn(pool_, app_->bridge().transform(app_, std::move(word)), asio::use_future);
  }

  static Output result(std::future<Output>& future) {
    if (future.wait_for(fakes::HANG_GUARD) != std::future_status::ready) {
      ADD_FAILURE() << "transform hung";
      return "<hung>";
    }
    return future.get();
  }

  Output transform_now(std::string word) {
    auto future = transform(std::move(word));
    return result(future);
  }

  TransformBridge& bridge() { return app_->bridge(); }

  asio::thread_pool pool_{2};
  std::shared_ptr<fakes::FakeApp> app_;
};

auto has_id(std::uint64_t id) { return Field(&fakes::Request::id, id); }

TEST_F(BridgeTest, SendsTheWordAsOneRequestEvent) {
  make_app(1h);
  app_->on_request = [this](const fakes::Request& request) {
    submit_transform(bridge(), request.id, "şahar");
    return true;
  };
  EXPECT_EQ(transform_now("шаҳар"), "şahar");
  EXPECT_THAT(app_->events(), ElementsAre("imlovar://transform-request"));
  EXPECT_THAT(app_->payloads(), ElementsAre(R"({"id":0,"word":"шаҳар","after":"","fresh":false})"));
}

TEST_F(BridgeTest, TellsThePageWhatCameRightBeforeTheWord) {
  make_app(1h);
  app_->on_request = [this](const fakes::Request& request) {
    submit_transform(bridge(), request.id, request.word);
    return true;
  };
  auto future = asio::co_spawn(pool_, app_->bridge().transform(app_, "ru", {U'.', true}), asio::use_future);
  EXPECT_EQ(result(future), "ru");
  EXPECT_THAT(app_->payloads(), ElementsAre(R"({"id":0,"word":"ru","after":".","fresh":true})"));
}

TEST_F(BridgeTest, IdsCountFromZeroAcrossTimeoutsAndFailedEmits) {
  make_app(10ms);
  app_->on_request = [](const fakes::Request&) { return true; };  // nobody answers
  EXPECT_EQ(transform_now("a"), std::nullopt);
  app_->on_request = [](const fakes::Request&) { return false; };  // the emit fails
  EXPECT_EQ(transform_now("b"), std::nullopt);
  EXPECT_EQ(bridge().pending_count(), 0u);
  app_->on_request = [this](const fakes::Request& request) {
    submit_transform(bridge(), request.id, "C");
    return true;
  };
  EXPECT_EQ(transform_now("c"), "C");
  EXPECT_THAT(app_->requests(), ElementsAre(has_id(0), has_id(1), has_id(2)));
}

TEST_F(BridgeTest, UnansweredRequestEndsWithoutOutputAtTheDefaultLimit) {
  app_ = std::make_shared<fakes::FakeApp>(pool_.get_executor(), TRANSFORM_TIMEOUT);
  auto future = transform("salom");
  ASSERT_TRUE(app_->wait_for_requests(1));
  EXPECT_EQ(result(future), std::nullopt);
  EXPECT_EQ(bridge().pending_count(), 0u);
}

// One timer serves every request: unanswered ones end at their own limit whether they were made
// while it waited for an earlier one, between answered ones, or after it had gone idle.
TEST_F(BridgeTest, UnansweredRequestsAmongAnsweredOnesEachEndAtTheirLimit) {
  make_app(30ms);
  app_->on_request = [this](const fakes::Request& request) {
    if (request.word.starts_with("answer"))
      submit_transform(bridge(), request.id, "ok " + request.word);
    return true;
  };
  auto silent_first = transform("silent 1");
  ASSERT_TRUE(app_->wait_for_requests(1));
  EXPECT_EQ(transform_now("answer 1"), "ok answer 1");
  auto silent_second = transform("silent 2");
  EXPECT_EQ(transform_now("answer 2"), "ok answer 2");
  EXPECT_EQ(result(silent_first), std::nullopt);
  EXPECT_EQ(result(silent_second), std::nullopt);
  EXPECT_EQ(bridge().pending_count(), 0u);

  std::this_thread::sleep_for(60ms);  // the timer has nothing left to wait for
  EXPECT_EQ(transform_now("silent 3"), std::nullopt);
  EXPECT_EQ(transform_now("answer 3"), "ok answer 3");
  EXPECT_EQ(bridge().pending_count(), 0u);
}

TEST_F(BridgeTest, AnswersFromThePageThreadAreDeliveredAsGiven) {
  make_app(1h);
  fakes::FakePage page(bridge(), [](const std::string& word) -> Output {
    if (word == "same") return word;
    if (word == "gone") return "";
    return "new " + word;
  });
  page.listen(*app_);
  EXPECT_EQ(transform_now("word"), "new word");
  EXPECT_EQ(transform_now("same"), "same");
  EXPECT_EQ(transform_now("gone"), "");
  EXPECT_EQ(bridge().pending_count(), 0u);
}

TEST_F(BridgeTest, LateAnswerIsDiscardedAndDoesNotReachTheNextRequest) {
  make_app(10ms);
  app_->on_request = [](const fakes::Request&) { return true; };
  EXPECT_EQ(transform_now("first"), std::nullopt);
  submit_transform(bridge(), 0, "late");
  EXPECT_EQ(bridge().pending_count(), 0u);

  app_->on_request = [this](const fakes::Request& request) {
    submit_transform(bridge(), request.id, "second answer");
    return true;
  };
  EXPECT_EQ(transform_now("second"), "second answer");
}

TEST_F(BridgeTest, SecondAnswerForAnIdIsDiscarded) {
  make_app(1h);
  app_->on_request = [this](const fakes::Request& request) {
    submit_transform(bridge(), request.id, "first");
    submit_transform(bridge(), request.id, "second");
    return true;
  };
  EXPECT_EQ(transform_now("x"), "first");
  EXPECT_EQ(bridge().pending_count(), 0u);
}

TEST_F(BridgeTest, AnswerForAnUnknownIdIsDiscarded) {
  make_app(1h);
  std::promise<std::uint64_t> issued;
  app_->on_request = [&issued](const fakes::Request& request) {
    issued.set_value(request.id);
    return true;
  };
  auto future = transform("waiting");
  const auto id = issued.get_future().get();
  submit_transform(bridge(), id + 1000, "stray");
  EXPECT_EQ(bridge().pending_count(), 1u);
  submit_transform(bridge(), id, "own");
  EXPECT_EQ(result(future), "own");
}

TEST_F(BridgeTest, ManyConcurrentRequestsEachGetTheirOwnAnswer) {
  make_app(1h);
  fakes::FakePage page(bridge(), [](const std::string& word) -> Output { return word + "!"; });
  page.listen(*app_);
  std::vector<std::future<Output>> futures;
  for (int i = 0; i < 300; ++i) futures.push_back(transform("w" + std::to_string(i)));
  for (int i = 0; i < 300; ++i) EXPECT_EQ(result(futures[i]), "w" + std::to_string(i) + "!");
  EXPECT_EQ(bridge().pending_count(), 0u);
  EXPECT_EQ(app_->requests().size(), 300u);
}

}  // namespace
}  // namespace imlovar::live
