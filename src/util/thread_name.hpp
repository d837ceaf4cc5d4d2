// Names the calling thread, so that profilers and debuggers can tell the program's threads apart.
#pragma once

#include <string_view>

namespace imlovar::util {

// At most 15 bytes are kept on Linux; longer names are cut.
void set_thread_name(std::string_view name);

}  // namespace imlovar::util
