// Writing to a file descriptor whole: write(2) may take only part, or be interrupted by a signal.
#pragma once

#include <string_view>

namespace imlovar::util {

// Writes all of `bytes` to `fd`, again after a short or interrupted write. False on any error.
bool write_all(int fd, std::string_view bytes);

}  // namespace imlovar::util
