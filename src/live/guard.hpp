// Keeps live transform out of password fields and terminals.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "live/platform.hpp"

namespace imlovar::live {

// Secure input is on, or an application of `blocked_ids` (compared exactly) is in front.
bool is_blocked(SystemQueries& queries, std::span<const std::string_view> blocked_ids);

std::optional<std::string> frontmost_bundle_id(SystemQueries& queries);

}  // namespace imlovar::live
