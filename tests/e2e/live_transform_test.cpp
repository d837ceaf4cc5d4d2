// End to end: the real imlovar with live transform on, xdotool typing as a user would into the
// GTK test editor, the editor's contents read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <random>
#include <thread>

#include <X11/XKBlib.h>

#include "platform/x11/x11_handles.hpp"
#include "support/editor.hpp"
#include "support/imlovar.hpp"
#include "support/key_recorder.hpp"
#include "support/keyboard.hpp"
#include "support/process.hpp"
#include "support/word_guard_lines.hpp"
#include "support/word_latency.hpp"

namespace imlovar::e2e {
namespace {

using namespace std::chrono_literals;

bool type(const std::string& text, int delay_ms = 30) {
  return run({"xdotool", "type", "--delay", std::to_string(delay_ms), text}) == 0;
}

bool press(const std::string& key) { return run({"xdotool", "key", key}) == 0; }

// Types a probe word until the running host converts it: the page is loaded and the tap runs.
bool wait_until_live(Editor& editor) {
  for (int attempt = 0; attempt < 40; ++attempt) {
    editor.clear();
    type("shahar ");
    if (editor.wait_for_text("şahar ", 1s) == "şahar ") return editor.clear();
  }
  return false;
}

// Types word by word, each once the host has answered the one before, as an unhurried typist
// would (a key typed before the answer rightly leaves a word as typed); the text at the end.
std::string type_words(Editor& editor, const std::vector<std::pair<std::string, std::string>>& steps) {
  std::string expected;
  for (const auto& [typed, converted] : steps) {
    if (!type(typed)) break;
    expected += converted;
    if (editor.wait_for_text(expected) != expected) break;
  }
  return editor.text();
}

// Reads the text view until it has not changed for `quiet`.
std::string settled_text(Editor& editor, std::chrono::milliseconds quiet = 1500ms) {
  std::string last = editor.text();
  auto since = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - since < quiet) {
    std::this_thread::sleep_for(100ms);
    const std::string now = editor.text();
    if (now != last) {
      last = now;
      since = std::chrono::steady_clock::now();
    }
  }
  return last;
}

struct Word {
  std::string typed;
  std::string converted;
};

// Old-Latin words and their new spelling; some stay as they are.
const std::vector<Word> WORDS = {
    {"shahar", "şahar"}, {"o'zbek", "özbek"},     {"choy", "çoy"},     {"Toshkent", "Toşkent"},
    {"g'isht", "ğişt"},  {"kitob", "kitob"},       {"qishloq", "qişloq"}, {"bola", "bola"},
    {"yaxshi", "yaxşi"}, {"chiroq", "çiroq"},      {"maktab", "maktab"}, {"ish", "iş"},
};

std::vector<Word> random_words(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<Word> out;
  for (std::size_t i = 0; i < count; ++i) out.push_back(WORDS[random() % WORDS.size()]);
  return out;
}

std::string joined(const std::vector<Word>& words) {
  std::string text;
  for (const auto& word : words) text += word.typed + " ";
  return text;
}

struct TypingCheck {
  bool intact = true;  // every word is there once, in order, as typed or converted
  std::size_t convertible = 0;
  std::size_t converted = 0;
  std::string first_fault;
};

TypingCheck check_typing(const std::vector<Word>& words, const std::string& text) {
  TypingCheck check;
  std::vector<std::string> tokens;
  std::size_t start = 0;
  for (std::size_t space; (space = text.find(' ', start)) != std::string::npos; start = space + 1) {
    tokens.push_back(text.substr(start, space - start));
  }
  if (start != text.size()) tokens.push_back(text.substr(start));
  if (tokens.size() != words.size()) {
    check.intact = false;
    check.first_fault = "word count " + std::to_string(tokens.size()) + " instead of " + std::to_string(words.size());
  }
  for (std::size_t i = 0; i < std::min(tokens.size(), words.size()); ++i) {
    const auto& word = words[i];
    if (word.typed != word.converted) ++check.convertible;
    if (tokens[i] == word.converted && word.typed != word.converted) {
      ++check.converted;
    } else if (tokens[i] != word.typed && check.intact) {
      check.intact = false;
      check.first_fault = "word " + std::to_string(i) + ": '" + tokens[i] + "' for '" + word.typed + "'";
    }
  }
  return check;
}

// Where a measurement build of the host writes the times of its round-trip stages.
std::filesystem::path stage_trace_path() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return std::filesystem::path(runtime ? runtime : "/tmp") / "imlovar-stage-trace";
}

class LiveTransform : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    display_ = new platform::x11::DisplayPtr(platform::x11::open_display());
    editor_ = new Editor();
    std::filesystem::remove(stage_trace_path());
    app_ = new Imlovar(true, {"IMLOVAR_STAGE_TRACE=" + stage_trace_path().string()});
    if (editor_->ready() && editor_->activate() && editor_->focus_text()) live_ = wait_until_live(*editor_);
  }

  static void TearDownTestSuite() {
    delete app_;
    delete editor_;
    delete display_;
  }

  void SetUp() override {
    ASSERT_TRUE(live_) << "imlovar did not convert a probe word";
    ASSERT_TRUE(app_->running());
    lock_group(display_->get(), 0);  // the Latin group
    ASSERT_TRUE(editor_->activate());
    ASSERT_TRUE(editor_->focus_text());
    ASSERT_TRUE(editor_->clear());
  }

  static Editor& editor() { return *editor_; }

  static inline platform::x11::DisplayPtr* display_ = nullptr;
  static inline Editor* editor_ = nullptr;
  static inline Imlovar* app_ = nullptr;
  static inline bool live_ = false;
};

TEST_F(LiveTransform, ConvertsOldLatinWordsTypedOnAUsLayout) {
  EXPECT_EQ(type_words(editor(), {{"o'zbek ", "özbek "}, {"shahar ", "şahar "}, {"choy.", "çoy."}}),
            "özbek şahar çoy.");
}

// Shift pressed for a capital or for "!" is no key of its own to the word.
TEST_F(LiveTransform, ConvertsWordsWithCapitalsAndShiftedTerminators) {
  EXPECT_EQ(type_words(editor(), {{"Toshkent!", "Toşkent!"}, {" O'ZBEK?", " ÖZBEK?"}, {" G'isht:", " Ğişt:"}}),
            "Toşkent! ÖZBEK? Ğişt:");
}

TEST_F(LiveTransform, ConvertsCyrillicWordsTypedInTheUzbekGroup) {
  ASSERT_EQ(set_layouts(display_->get(), "us,uz"), 2) << "no Uzbek group: start the server with it "
                                                         "(tests/support/with-x.sh --layouts us,uz)";
  lock_group(display_->get(), 1);
  EXPECT_EQ(type_words(editor(), {{"шаҳар ", "şahar "}, {"Тошкент!", "Toşkent!"}}), "şahar Toşkent!");
  XkbStateRec state{};
  XkbGetState(display_->get(), XkbUseCoreKbd, &state);
  EXPECT_EQ(state.locked_group, 1);  // the user's group is back after the replacement
}

// The word guard leaves English, Russian and links as typed, and Uzbek still converts. The
// English and Russian lists are built in the page's worker once it starts: a probe line is typed
// until they are.
TEST_F(LiveTransform, LeavesEnglishRussianAndLinksAsTypedAndStillConvertsUzbek) {
  ASSERT_TRUE(wait_for_word_lists(editor(), [&](const std::string& text) { return type(text); }))
      << "the English list never arrived: " << editor().text();
  for (const auto& [typed, shown] : word_guard_lines()) {
    // Cyrillic is typed in the Uzbek group, so that xdotool remaps few keys (ы has no key there).
    const bool cyrillic = static_cast<unsigned char>(typed[0]) >= 0xC0;
    ASSERT_EQ(run({"setxkbmap", "-layout", cyrillic ? "us,uz" : "us"}), 0);
    lock_group(display_->get(), cyrillic ? 1 : 0);
    ASSERT_TRUE(editor().clear());
    ASSERT_TRUE(type(typed));
    EXPECT_EQ(editor().wait_for_text(shown), shown);
  }
}

// Each case ends with a word that is converted, so by then the host has handled what came before.
TEST_F(LiveTransform, LeavesAWordEndedByReturnAsTyped) {
  ASSERT_TRUE(type("shahar"));
  ASSERT_TRUE(press("Return"));
  ASSERT_TRUE(type("choy "));
  EXPECT_EQ(editor().wait_for_text("shahar\nçoy "), "shahar\nçoy ");
}

TEST_F(LiveTransform, LeavesWordsInAWindowOfClassXTermAsTyped) {
  Editor terminal("XTerm");
  ASSERT_TRUE(terminal.ready());
  ASSERT_TRUE(terminal.activate());
  ASSERT_TRUE(terminal.focus_text());
  ASSERT_TRUE(type("shahar "));
  ASSERT_TRUE(editor().activate());
  ASSERT_TRUE(type("choy "));
  EXPECT_EQ(editor().wait_for_text("çoy "), "çoy ");
  EXPECT_EQ(terminal.text(), "shahar ");
}

TEST_F(LiveTransform, LeavesWordsInAPasswordEntryAsTyped) {
  if (std::getenv("NO_AT_BRIDGE")) GTEST_SKIP() << "needs the accessibility bus (--keep-at-bridge)";
  ASSERT_TRUE(editor().focus_password());
  std::this_thread::sleep_for(500ms);  // the focus change travels over the accessibility bus
  ASSERT_TRUE(type("shahar "));
  ASSERT_TRUE(editor().focus_text());
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(type("choy "));
  EXPECT_EQ(editor().wait_for_text("çoy "), "çoy ");
  EXPECT_EQ(editor().password(), "shahar ");
}

class ContinuousTyping : public LiveTransform, public ::testing::WithParamInterface<int> {};

// Typing without pauses: some words may stay as typed (a key came before the answer), but no
// character may be lost, doubled or reordered.
TEST_P(ContinuousTyping, KeepsEveryCharacterAndConvertsMostWords) {
  const int wpm = GetParam();
  const int delay_ms = 60'000 / (wpm * 5);  // a word is five keystrokes
  const auto words = random_words(60, static_cast<unsigned>(wpm));
  ASSERT_TRUE(type(joined(words), delay_ms));
  const std::string text = settled_text(editor());
  const auto check = check_typing(words, text);
  EXPECT_TRUE(check.intact) << check.first_fault << "\nin: " << text;
  const double fraction = check.convertible ? double(check.converted) / double(check.convertible) : 0;
  std::printf("[ figures ] %d wpm: %zu of %zu convertible words converted (%.1f%%)\n", wpm, check.converted,
              check.convertible, fraction * 100);
  RecordProperty("converted_percent_" + std::to_string(wpm), std::to_string(fraction * 100));
}

INSTANTIATE_TEST_SUITE_P(WordsPerMinute, ContinuousTyping, ::testing::Values(150, 300));

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(p * double(values.size() - 1) + 0.5);
  return values[std::min(index, values.size() - 1)];
}

void print_distribution(const char* stage, const std::vector<double>& ms) {
  std::printf("[ figures ] %-44s n %4zu  p50 %7.3f  p90 %7.3f  p99 %7.3f  max %8.3f ms\n", stage, ms.size(),
              percentile(ms, 0.5), percentile(ms, 0.9), percentile(ms, 0.99), percentile(ms, 1.0));
}

// The host's client: the one that sent the most Backspaces.
std::uint32_t host_client(const std::vector<RecordedEvent>& events) {
  std::map<std::uint32_t, std::size_t> backspaces_by_client;
  for (const auto& event : events) {
    if (event.press && event.keycode == 22 && event.client != 0) ++backspaces_by_client[event.client];
  }
  if (backspaces_by_client.empty()) return 0;
  return std::max_element(backspaces_by_client.begin(), backspaces_by_client.end(),
                          [](auto& a, auto& b) { return a.second < b.second; })
      ->first;
}

// Figures for the report; nothing here is asserted about time. Each word is typed at 25 ms per
// key and followed by a pause: a replacement is only posted when no key came after the word end,
// so typing on at once would hide every replacement slower than one key interval. With the pause
// every word is measured, and a word the host did not replace within it is counted, not dropped.
TEST_F(LiveTransform, PerfWordEndToLastReplacementEvent) {
  constexpr auto PAUSE = 200ms;
  KeyRecorder recorder;
  ASSERT_TRUE(recorder.ready());
  const auto tap = threads_named(app_->pid(), "imlovar-keys");
  ASSERT_EQ(tap.size(), 1u);
  const long long cpu_before = thread_cpu_ns(app_->pid(), tap[0]);
  std::vector<Word> convertible;
  std::copy_if(WORDS.begin(), WORDS.end(), std::back_inserter(convertible),
               [](const Word& word) { return word.typed != word.converted; });
  std::mt19937 random(7);
  std::size_t typed = 0;
  for (; typed < 600; ++typed) {
    ASSERT_TRUE(type(convertible[random() % convertible.size()].typed + " ", 25));
    std::this_thread::sleep_for(PAUSE);
  }
  settled_text(editor(), 1000ms);
  const long long cpu_after = thread_cpu_ns(app_->pid(), tap[0]);
  const auto events = recorder.events();
  const std::uint32_t host = host_client(events);
  ASSERT_NE(host, 0u);
  const auto latencies = word_latencies(events, host, read_stage_trace(stage_trace_path()));
  const auto presses = static_cast<std::size_t>(
      std::count_if(events.begin(), events.end(), [](const RecordedEvent& event) { return event.press; }));

  const double cpu_per_key_us = presses ? double(cpu_after - cpu_before) / 1000.0 / double(presses) : 0;
  const long long pss = pss_kb_with_children(app_->pid());
  std::printf("[ figures ] %zu words typed, %zu replaced, %zu not replaced within %lld ms\n", typed,
              latencies.total.size(), typed - std::min(typed, latencies.total.size()),
              static_cast<long long>(PAUSE.count()));
  print_distribution("word end -> last replacement event", latencies.total);
  print_distribution("  word end -> event handed to the page", latencies.to_page);
  std::printf("[ figures ]   (%zu word ends reached the recorder after the host had handed them on)\n",
              latencies.word_end_seen_late);
  print_distribution("  event handed to the page -> answer arrives", latencies.page);
  print_distribution("  answer arrives -> first replacement event", latencies.to_burst);
  print_distribution("  first -> last replacement event (burst)", latencies.burst);
  std::printf("[ figures ] tap thread CPU per key press seen: %.1f us (%zu presses)\n", cpu_per_key_us, presses);
  std::printf("[ figures ] PSS of imlovar and its web processes with live transform on: %lld kB\n", pss);
  RecordProperty("p50_ms", std::to_string(percentile(latencies.total, 0.5)));
  RecordProperty("p99_ms", std::to_string(percentile(latencies.total, 0.99)));
  RecordProperty("cpu_per_key_us", std::to_string(cpu_per_key_us));
  RecordProperty("pss_kb", std::to_string(pss));
  EXPECT_GE(latencies.total.size(), 500u);
}

}  // namespace
}  // namespace imlovar::e2e
