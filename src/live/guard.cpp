#include "live/guard.hpp"

#include <algorithm>

namespace imlovar::live {

std::optional<std::string> frontmost_bundle_id(SystemQueries& queries) {
  return queries.frontmost_app_id();
}

bool is_blocked(SystemQueries& queries) {
  if (queries.secure_input_enabled()) return true;
  const auto id = frontmost_bundle_id(queries);
  if (!id) return false;
  return std::find(BLOCKED_BUNDLE_IDS.begin(), BLOCKED_BUNDLE_IDS.end(), *id) !=
         BLOCKED_BUNDLE_IDS.end();
}

}  // namespace imlovar::live
