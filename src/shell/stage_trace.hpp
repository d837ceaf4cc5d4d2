// Measurement builds only (IMLOVAR_BENCHMARKS): when the environment variable IMLOVAR_STAGE_TRACE
// names a file, the monotonic time at which each event is handed to the page ('e') and each page
// call arrives ('c') is appended to it, so the end-to-end harness can split a word's round trip
// into stages. Times only, never content. Other builds do nothing.
#pragma once

namespace imlovar::shell {

void trace_stage(char stage);

}  // namespace imlovar::shell
