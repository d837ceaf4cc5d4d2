#include "support/word_latency.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>

namespace imlovar::e2e {
namespace {

using Clock = std::chrono::steady_clock;

std::int64_t ns_of(Clock::time_point at) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count();
}

double ms_between(std::int64_t from, std::int64_t to) { return double(to - from) / 1e6; }

// The first time in `sorted` within [from, to].
std::optional<std::int64_t> first_within(const std::vector<std::int64_t>& sorted, std::int64_t from,
                                         std::int64_t to) {
  const auto it = std::lower_bound(sorted.begin(), sorted.end(), from);
  if (it == sorted.end() || *it > to) return std::nullopt;
  return *it;
}

// The last time in `sorted` within [from, to].
std::optional<std::int64_t> last_within(const std::vector<std::int64_t>& sorted, std::int64_t from,
                                        std::int64_t to) {
  const auto it = std::upper_bound(sorted.begin(), sorted.end(), to);
  if (it == sorted.begin() || *std::prev(it) < from) return std::nullopt;
  return *std::prev(it);
}

}  // namespace

StageTrace read_stage_trace(const std::filesystem::path& path) {
  StageTrace trace;
  std::ifstream in(path);
  char stage = 0;
  std::int64_t ns = 0;
  while (in >> stage >> ns) {
    if (stage == 'e') trace.events.push_back(ns);
    if (stage == 'c') trace.calls.push_back(ns);
  }
  std::sort(trace.events.begin(), trace.events.end());
  std::sort(trace.calls.begin(), trace.calls.end());
  return trace;
}

WordLatencies word_latencies(const std::vector<RecordedEvent>& events, std::uint32_t host,
                             const StageTrace& trace) {
  WordLatencies out;
  std::optional<std::int64_t> word_end, first, last;
  std::int64_t previous_last = std::numeric_limits<std::int64_t>::min();
  const auto close_replacement = [&] {
    if (first && word_end) {
      out.total.push_back(ms_between(*word_end, *last));
      // The recorder can see the key after the host has already handed the word on (both read
      // the same recorded stream, each when it gets a CPU), so the word's event is looked for
      // from the end of the replacement before: the last one before this replacement (words the
      // set-up typed before the recorder started were handed on too).
      const auto event = last_within(trace.events, previous_last, *first);
      const auto call = event ? first_within(trace.calls, *event, *first) : std::nullopt;
      if (call) {
        if (*event >= *word_end) {
          out.to_page.push_back(ms_between(*word_end, *event));
        } else {
          ++out.word_end_seen_late;
        }
        out.page.push_back(ms_between(*event, *call));
        out.to_burst.push_back(ms_between(*call, *first));
        out.burst.push_back(ms_between(*first, *last));
      }
      word_end.reset();  // one replacement per word end
    }
    if (first) previous_last = *last;
    first.reset();
  };
  for (const auto& event : events) {
    const std::int64_t at = ns_of(event.at);
    if (event.client == host) {
      if (!first) first = at;
      last = at;
      continue;
    }
    close_replacement();
    if (event.press) word_end = at;
  }
  close_replacement();
  return out;
}

}  // namespace imlovar::e2e
