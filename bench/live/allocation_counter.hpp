// Counts every allocation of the process, so a benchmark can show what its path allocates.
#pragma once

#include <atomic>
#include <cstddef>

namespace imlovar::live::bench {

extern std::atomic<std::size_t> ALLOCATIONS;

}  // namespace imlovar::live::bench
