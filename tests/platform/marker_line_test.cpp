// The poster's wait for the keyboard source, without a display: markers read, late, lost.
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "platform/x11/marker_line.hpp"

namespace imlovar::platform::x11 {
namespace {

using namespace std::chrono_literals;

TEST(MarkerLine, NoMarkerWhileNoSourceReads) {
  MarkerLine line;
  EXPECT_FALSE(line.next_marker());
  line.start_reading();
  EXPECT_TRUE(line.next_marker());
  line.stop_reading();
  EXPECT_FALSE(line.next_marker());
}

TEST(MarkerLine, AWaitEndsWhenTheSourceReadsTheMarker) {
  MarkerLine line(20s);
  line.start_reading();
  const auto marker = line.next_marker();
  ASSERT_TRUE(marker);
  auto waited = std::async(std::launch::async, [&] { return line.wait_until_read(*marker); });
  EXPECT_EQ(waited.wait_for(50ms), std::future_status::timeout);
  line.marker_read(*marker);
  EXPECT_TRUE(waited.get());
}

// The numbers in the stream are the source's only evidence: an earlier marker, read late, must
// not confirm a later one; a later one read confirms every earlier one, across wrap-around too.
TEST(MarkerLine, OnlyAMarkerNotBeforeTheAwaitedOneConfirmsIt) {
  MarkerLine line(30ms);
  line.start_reading();
  const auto first = *line.next_marker();
  const auto second = *line.next_marker();
  line.marker_read(first);
  EXPECT_FALSE(line.wait_until_read(second));
  line.marker_read(second);
  EXPECT_TRUE(line.wait_until_read(first));
  EXPECT_TRUE(line.wait_until_read(second));
  line.marker_read(first);  // a stale one does not go back
  EXPECT_TRUE(line.wait_until_read(second));
}

TEST(MarkerLine, FailsAWaitWhenTheSourceStopsOrRestartsMeanwhile) {
  for (const bool restart : {false, true}) {
    MarkerLine line(20s);
    line.start_reading();
    const auto marker = *line.next_marker();
    auto waited = std::async(std::launch::async, [&] { return line.wait_until_read(marker); });
    EXPECT_EQ(waited.wait_for(20ms), std::future_status::timeout);
    line.stop_reading();
    if (restart) line.start_reading();
    EXPECT_FALSE(waited.get()) << restart;
  }
}


// The source's side: after reading one of our markers it sleeps until that burst is over, and
// never longer than the patience.
TEST(MarkerLine, TheSourceWaitsOnlyForABurstWhoseMarkerItHasReadAndThatIsNotOver) {
  MarkerLine line(20s);
  line.start_reading();
  const auto burst_end = [&] { return std::async(std::launch::async, [&] { line.wait_for_burst_end(); }); };
  EXPECT_EQ(burst_end().wait_for(10s), std::future_status::ready);  // no burst seen yet

  const auto first = *line.next_marker();
  line.marker_read(first);
  auto waiting = burst_end();
  EXPECT_EQ(waiting.wait_for(50ms), std::future_status::timeout);
  line.burst_finished(first);
  EXPECT_EQ(waiting.wait_for(10s), std::future_status::ready);

  // A burst dropped before the source read its marker is over by the time the marker is read.
  const auto second = *line.next_marker();
  line.burst_finished(second);
  line.marker_read(second);
  EXPECT_EQ(burst_end().wait_for(10s), std::future_status::ready);
  line.burst_finished(first);  // a stale one does not go back
  EXPECT_EQ(burst_end().wait_for(10s), std::future_status::ready);
}

TEST(MarkerLine, AStoppingSourceNoLongerWaitsForBursts) {
  MarkerLine line(20s);
  line.start_reading();
  line.marker_read(*line.next_marker());
  auto waiting = std::async(std::launch::async, [&] { line.wait_for_burst_end(); });
  EXPECT_EQ(waiting.wait_for(50ms), std::future_status::timeout);
  line.stop_waiting_for_bursts();
  EXPECT_EQ(waiting.wait_for(10s), std::future_status::ready);
  line.wait_for_burst_end();  // the burst is still not over, and this returns all the same

  line.start_reading();  // a new session waits again
  auto again = std::async(std::launch::async, [&] { line.wait_for_burst_end(); });
  EXPECT_EQ(again.wait_for(50ms), std::future_status::timeout);
  line.stop_waiting_for_bursts();
}

TEST(MarkerLine, ABurstThatNeverEndsHoldsTheSourceForThePatienceAlone) {
  MarkerLine line(30ms);
  line.start_reading();
  line.marker_read(*line.next_marker());
  EXPECT_EQ(std::async(std::launch::async, [&] { line.wait_for_burst_end(); }).wait_for(10s),
            std::future_status::ready);
}

}  // namespace
}  // namespace imlovar::platform::x11
