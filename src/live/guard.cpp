#include "live/guard.hpp"

#include <algorithm>

namespace imlovar::live {

std::optional<std::string> frontmost_bundle_id(SystemQueries& queries) {
  return queries.frontmost_app_id();
}

bool is_blocked(SystemQueries& queries, std::span<const std::string_view> blocked_ids) {
  if (queries.secure_input_enabled()) return true;
  const auto id = frontmost_bundle_id(queries);
  if (!id) return false;
  return std::find(blocked_ids.begin(), blocked_ids.end(), *id) != blocked_ids.end();
}

}  // namespace imlovar::live
