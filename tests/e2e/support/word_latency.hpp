// Splits each replacement of the end-to-end performance run into its stages: the key that ended
// the word and the host's replacement events as the X server processed them (from the key
// recorder), and the moments the host handed the word to its page and the page's answer came
// back (from the host's stage trace, written by measurement builds).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "support/key_recorder.hpp"

namespace imlovar::e2e {

// Times, in CLOCK_MONOTONIC nanoseconds, from a stage trace file.
struct StageTrace {
  std::vector<std::int64_t> events;  // an event handed to the page
  std::vector<std::int64_t> calls;   // a page call arrived
};

// Nothing in it when the file is missing (a build without the trace).
StageTrace read_stage_trace(const std::filesystem::path& path);

// Milliseconds per replacement and stage. The stage lists hold only the replacements the trace
// covers.
struct WordLatencies {
  std::vector<double> total;       // word end -> last replacement event
  std::vector<double> to_page;     // word end -> event handed to the page (tap, word task, main loop)
  std::vector<double> page;        // event handed to the page -> the page's answer arrives
  std::vector<double> to_burst;    // answer arrives -> first replacement event (word task, poster)
  std::vector<double> burst;       // first -> last replacement event
  // Replacements whose word end the recorder saw only after the host had handed the word to
  // the page: no word end -> page figure for them; the other stages are measured all the same.
  std::size_t word_end_seen_late = 0;
};

// A run of the host's events after other clients' keys is one replacement; the key pressed last
// before it ended the word.
WordLatencies word_latencies(const std::vector<RecordedEvent>& events, std::uint32_t host,
                             const StageTrace& trace);

}  // namespace imlovar::e2e
