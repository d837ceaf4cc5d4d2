// The performance run's arithmetic, on made-up recordings: which key ends a word, which host
// events form its replacement, and which trace times belong to it.
#include <gtest/gtest.h>

#include "support/word_latency.hpp"

namespace imlovar::e2e {
namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t HOST = 7;
constexpr std::uint32_t USER = 0;
const auto START = std::chrono::steady_clock::time_point(1000s);

RecordedEvent at(std::chrono::microseconds when, std::uint32_t client, bool press = true) {
  return {START + when, client, press, 38};
}

std::int64_t ns(std::chrono::microseconds when) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>((START + when).time_since_epoch()).count();
}

TEST(WordLatency, EachReplacementIsTimedFromTheKeyThatEndedItsWord) {
  const std::vector<RecordedEvent> events = {
      at(0us, USER),        at(100us, USER),        // a word and its terminator
      at(3000us, HOST),     at(3500us, HOST, false), at(4000us, HOST),
      at(12500us, USER, false),                     // the terminator let go after the burst
      at(50000us, USER),                            // a word left as typed: no host events
      at(90000us, USER),    at(91000us, HOST),
  };
  const auto latencies = word_latencies(events, HOST, {});
  EXPECT_EQ(latencies.total, (std::vector<double>{3.9, 1.0}));
  EXPECT_TRUE(latencies.page.empty());  // a build without the stage trace
}

TEST(WordLatency, HostEventsWithoutAWordEndBeforeThemAreNoReplacement) {
  const auto latencies = word_latencies({at(0us, HOST), at(10us, HOST)}, HOST, {});
  EXPECT_TRUE(latencies.total.empty());
}

TEST(WordLatency, StagesTakeTheTraceTimesBetweenOneReplacementAndTheNext) {
  const std::vector<RecordedEvent> events = {at(0us, USER),     at(2000us, HOST), at(2500us, HOST),
                                             at(10000us, USER), at(13000us, HOST),
                                             at(20000us, USER), at(24000us, HOST)};
  // The second word's answer never came back through the trace; the third word's event was
  // handed to the page before the recorder saw the key that ended it.
  const StageTrace trace{{ns(200us), ns(10100us), ns(19950us)}, {ns(900us), ns(21000us)}};
  const auto latencies = word_latencies(events, HOST, trace);
  EXPECT_EQ(latencies.total, (std::vector<double>{2.5, 3.0, 4.0}));
  EXPECT_EQ(latencies.to_page, (std::vector<double>{0.2}));
  EXPECT_EQ(latencies.word_end_seen_late, 1u);
  EXPECT_EQ(latencies.page, (std::vector<double>{0.7, 1.05}));
  EXPECT_EQ(latencies.to_burst, (std::vector<double>{1.1, 3.0}));
  EXPECT_EQ(latencies.burst, (std::vector<double>{0.5, 0.0}));
}

// The set-up types a word of its own before the recorder starts; the host handed that one to the
// page too, and its times must not be taken for the first recorded word's.
TEST(WordLatency, AWordHandedOnBeforeTheRecordingIsNotTheFirstRecordedOne) {
  const std::vector<RecordedEvent> events = {at(100000us, USER), at(103000us, HOST)};
  const StageTrace trace{{ns(-60000us), ns(100200us)}, {ns(-59000us), ns(101500us)}};
  const auto latencies = word_latencies(events, HOST, trace);
  EXPECT_EQ(latencies.to_page, (std::vector<double>{0.2}));
  EXPECT_EQ(latencies.page, (std::vector<double>{1.3}));
  EXPECT_EQ(latencies.to_burst, (std::vector<double>{1.5}));
}

}  // namespace
}  // namespace imlovar::e2e
