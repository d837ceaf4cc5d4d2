// What the end-to-end runs type to check the word guard, on every backend: English, Russian and
// a link that must stay as typed, and Uzbek that must still convert.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/editor.hpp"

namespace imlovar::e2e {

struct GuardedLine {
  std::string typed;
  std::string shown;
};

// Each line but the last ends with an Uzbek word that converts, so by the time it has, the host
// has answered every word before it.
const std::vector<GuardedLine>& word_guard_lines();

// Types "should shahar " into a cleared `editor` with `type` until "should" stays as typed: the
// page's worker has built the English list. False when it never does.
bool wait_for_word_lists(Editor& editor, const std::function<bool(const std::string&)>& type);

}  // namespace imlovar::e2e
