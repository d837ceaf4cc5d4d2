#include "support/word_guard_lines.hpp"

#include <chrono>

namespace imlovar::e2e {

using namespace std::chrono_literals;

const std::vector<GuardedLine>& word_guard_lines() {
  static const std::vector<GuardedLine> lines = {
      {"I don't know which one should check first. shahar ",
       "I don't know which one should check first. şahar "},
      {"Мы не можем это сделать сегодня. шаҳар ", "Мы не можем это сделать сегодня. şahar "},
      {"https://chat.openai.com/chat shahar ", "https://chat.openai.com/chat şahar "},
      {"Toshkent shahri o'zbek tilida gapiradi. ", "Toşkent şahri özbek tilida gapiradi. "},
  };
  return lines;
}

bool wait_for_word_lists(Editor& editor, const std::function<bool(const std::string&)>& type) {
  constexpr const char* TYPED = "should shahar ";
  constexpr const char* SHOWN = "should şahar ";
  for (int attempt = 0; attempt < 60; ++attempt) {
    if (!editor.clear() || !type(TYPED)) return false;
    if (editor.wait_for_text(SHOWN, 2s) == SHOWN) return true;
  }
  return false;
}

}  // namespace imlovar::e2e
