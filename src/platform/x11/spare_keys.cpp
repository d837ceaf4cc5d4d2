#include "platform/x11/spare_keys.hpp"

#include <algorithm>

#include <xkbcommon/xkbcommon-keysyms.h>

namespace imlovar::platform::x11 {

std::optional<SpareKeys::Choice> SpareKeys::choose(xkb_keysym_t keysym, const std::vector<std::uint8_t>& unused) {
  const xkb_keysym_t lower = xkb_keysym_to_lower(keysym);
  const xkb_keysym_t upper = xkb_keysym_to_upper(keysym);
  const bool shift = keysym != lower;
  ++clock_;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].lower == lower && entries_[i].upper == upper) {
      entries_[i].last_used = clock_;
      return Choice{{keycodes_[i], KeyPosition::ANY_GROUP, shift}, false, lower, upper};
    }
  }
  std::size_t slot = static_cast<std::size_t>(
      std::find_if(entries_.begin(), entries_.end(), [](const Entry& entry) { return entry.lower == 0; }) -
      entries_.begin());
  if (slot == entries_.size() && keycodes_.size() < MAX_KEYS) {
    const auto free = std::find_if(unused.begin(), unused.end(), [&](std::uint8_t keycode) {
      return std::find(keycodes_.begin(), keycodes_.end(), keycode) == keycodes_.end();
    });
    if (free != unused.end()) {
      keycodes_.push_back(*free);
      entries_.push_back({});
    }
  }
  if (slot == entries_.size()) {
    if (entries_.empty()) return std::nullopt;
    const auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                         [](const Entry& a, const Entry& b) { return a.last_used < b.last_used; });
    slot = static_cast<std::size_t>(oldest - entries_.begin());
  }
  entries_[slot] = {lower, upper, clock_};
  return Choice{{keycodes_[slot], KeyPosition::ANY_GROUP, shift}, true, lower, upper};
}

void SpareKeys::keep_only_bound(const std::function<xkb_keysym_t(std::uint8_t)>& bound) {
  for (std::size_t i = 0; i < entries_.size();) {
    const xkb_keysym_t now = bound(keycodes_[i]);
    if (now != XKB_KEY_NoSymbol && now != entries_[i].lower) {
      keycodes_.erase(keycodes_.begin() + static_cast<std::ptrdiff_t>(i));
      entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (now == XKB_KEY_NoSymbol) entries_[i].lower = entries_[i].upper = 0;
    ++i;
  }
}

std::vector<std::uint8_t> SpareKeys::bound_keycodes() const {
  std::vector<std::uint8_t> bound;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].lower != 0) bound.push_back(keycodes_[i]);
  }
  return bound;
}

bool SpareKeys::covers(std::uint8_t first, std::uint8_t count) const {
  if (count == 0) return false;
  for (unsigned keycode = first; keycode < unsigned{first} + count; ++keycode) {
    if (std::find(keycodes_.begin(), keycodes_.end(), keycode) == keycodes_.end()) return false;
  }
  return true;
}

}  // namespace imlovar::platform::x11
