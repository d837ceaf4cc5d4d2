// The soak run: thousands of mixed words (Uzbek Cyrillic in the uz group, old Latin, English,
// punctuation, Return, corrected typos) typed without pauses at 300 and at 600 words a minute
// into the test editor with the real imlovar converting, then the editor's text compared word by
// word with the converter's spelling of every word. Figures for the notes; it fails on any
// character lost, doubled or reordered and on any wrongly converted word. Each speed runs on an
// idle machine and, with the same words, on a busy one (two busy loops the run starts and ends).
// Not part of the test command (ctest label "soak"); it takes about 20 minutes a variant.
// GoogleTest before the X headers, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>
// clang-format off
#include <X11/XKBlib.h>
// clang-format on

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "platform/x11/x11_handles.hpp"
#include "support/busy_loops.hpp"
#include "support/editor.hpp"
#include "support/imlovar.hpp"
#include "support/keyboard.hpp"
#include "support/process.hpp"
#include "support/process_usage.hpp"
#include "support/soak_check.hpp"
#include "support/soak_words.hpp"

namespace imlovar::e2e {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Words typed at each speed; IMLOVAR_SOAK_WORDS sets another number (a shorter run while
// working on the harness).
constexpr std::size_t DEFAULT_WORDS = 3000;
// Words typed by one xdotool process at most; a chunk also ends where the keyboard group changes.
constexpr std::size_t CHUNK_WORDS = 30;
constexpr std::size_t FAULTS_SHOWN = 5;
constexpr long SPARE_THREADS = 8;
constexpr long SPARE_DESCRIPTORS = 16;
constexpr int BUSY_LOOPS = 2;

std::size_t word_count() {
  const char* words = std::getenv("IMLOVAR_SOAK_WORDS");
  return words ? std::stoul(words) : DEFAULT_WORDS;
}

bool type(const std::string& text, int delay_ms) {
  return run({"xdotool", "type", "--delay", std::to_string(delay_ms), text}) == 0;
}

// Holds the run to one key every `interval` on average. xdotool takes about half its --delay
// per key plus its own work, and a process start per chunk, so each chunk's delay makes up for
// the time the chunks before it took.
class Pacer {
 public:
  explicit Pacer(double interval_ms) : interval_ms_(interval_ms) {}

  // The --delay for a chunk of `keys` keys.
  int delay_for(std::size_t keys) {
    due_ms_ += double(keys) * interval_ms_;
    const double budget_ms = (due_ms_ - elapsed_ms()) / double(keys);
    return static_cast<int>(
        std::clamp(std::lround(2 * (budget_ms - overhead_ms_)), 0L, std::lround(4 * interval_ms_)));
  }

  void typed(std::size_t keys, int delay_ms, double took_ms) {
    const double overhead = took_ms / double(keys) - delay_ms / 2.0;
    overhead_ms_ = 0.8 * overhead_ms_ + 0.2 * std::max(overhead, 0.0);
  }

  double elapsed_ms() const {
    return std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
  }

 private:
  double interval_ms_;
  double due_ms_ = 0;
  double overhead_ms_ = 3;  // measured on the team's 2-core machine
  Clock::time_point start_ = Clock::now();
};

// The user's group for the next chunk. xdotool itself types each character on the first group
// that has it, so spaces and punctuation go through the Latin group in a Cyrillic chunk too.
void lock_group(Display* display, KeyGroup group) {
  e2e::lock_group(display, static_cast<unsigned>(group));
}

// Types a probe word until the running host converts it: the page is loaded and the tap runs.
bool wait_until_live(Editor& editor) {
  for (int attempt = 0; attempt < 40; ++attempt) {
    editor.clear();
    type("shahar ", 30);
    if (editor.wait_for_text("şahar ", 1s) == "şahar ") return editor.clear();
  }
  return false;
}

// Reads the text view until it has not changed for `quiet`.
std::string settled_text(Editor& editor, std::chrono::milliseconds quiet) {
  std::string last = editor.text();
  auto since = Clock::now();
  while (Clock::now() - since < quiet) {
    std::this_thread::sleep_for(200ms);
    std::string now = editor.text();
    if (now != last) {
      last = std::move(now);
      since = Clock::now();
    }
  }
  return last;
}

// The converter's spelling of each word, one word a line, as the live pipeline hands it over.
std::vector<std::string> converted_by_the_converter(const std::vector<SoakWord>& words) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::filesystem::path dir = runtime ? runtime : "/tmp";
  const auto in = dir / "imlovar-soak-words.txt", out = dir / "imlovar-soak-converted.txt";
  {
    std::ofstream file(in, std::ios::trunc);
    for (const auto& word : words) file << word.word << '\n';
  }
  const int status = run({"sh", "-c", "cd \"$0\" && npm run --silent convert < \"$1\" > \"$2\"",
                          IMLOVAR_WEB_DIR, in.string(), out.string()});
  std::vector<std::string> lines;
  std::ifstream file(out);
  for (std::string line; status == 0 && std::getline(file, line);) lines.push_back(line);
  std::filesystem::remove(in);
  std::filesystem::remove(out);
  return lines;
}

void print_fault(const SoakFault& fault) {
  if (fault.words == 0) {
    std::printf("[ soak ]   after the last word: '%s'\n", fault.found.c_str());
    return;
  }
  const std::string where = fault.words == 1
                                ? "word " + std::to_string(fault.first_word)
                                : "words " + std::to_string(fault.first_word) + "-" +
                                      std::to_string(fault.first_word + fault.words - 1);
  std::printf("[ soak ]   %s: expected '%s', found '%s' (lost %zu, doubled %zu, reordered %zu%s)\n",
              where.c_str(), fault.expected.c_str(), fault.found.c_str(), fault.lost, fault.doubled,
              fault.reordered, fault.wrongly_converted ? ", wrongly converted" : "");
}

void print_check(const SoakCheck& check) {
  const std::size_t convertible = check.converted + check.left_as_typed;
  std::printf(
      "[ soak ] words converted %zu, left as typed by the generation check %zu (%.1f%% "
      "converted)\n",
      check.converted, check.left_as_typed,
      convertible ? 100.0 * double(check.converted) / double(convertible) : 0.0);
  std::printf(
      "[ soak ] words the converter keeps as they are %zu, ended by Return (left as typed) %zu\n",
      check.unchanged, check.ended_by_return);
  std::printf(
      "[ soak ] faults %zu: characters lost %zu, doubled %zu, reordered %zu; words wrongly "
      "converted %zu; "
      "words past the last fault not compared %zu\n",
      check.faults.size(), check.lost(), check.doubled(), check.reordered(),
      check.wrongly_converted(), check.unchecked_words);
  for (std::size_t i = 0; i < std::min(check.faults.size(), FAULTS_SHOWN); ++i)
    print_fault(check.faults[i]);
}

// After a fault, the words and the editor's text go to files in the working directory (the
// test's build folder) for a closer look.
void write_texts(const std::string& prefix, const std::vector<ExpectedWord>& words, const std::string& text) {
  std::ofstream list(prefix + "-words.tsv", std::ios::trunc);
  list << "typed\tconverted\tending\tconvertible\n";
  for (const auto& word : words) {
    std::string ending = word.ending;
    if (ending.back() == '\n') ending = ending.substr(0, ending.size() - 1) + "\\n";
    list << word.typed << '\t' << word.converted << '\t' << ending << '\t' << word.convertible
         << '\n';
  }
  std::ofstream(prefix + "-text.txt", std::ios::trunc) << text;
  std::printf("[ soak ] words and text written to %s/%s-words.tsv and -text.txt\n",
              std::filesystem::current_path().c_str(), prefix.c_str());
}

struct SoakCase {
  int wpm;
  bool busy;  // two busy loops hold both cores while the words are typed
};

class Soak : public ::testing::TestWithParam<SoakCase> {
 protected:
  static void SetUpTestSuite() {
    display_ = new platform::x11::DisplayPtr(platform::x11::open_display());
    editor_ = new Editor();
    app_ = new Imlovar(true);
    if (editor_->ready() && editor_->activate() && editor_->focus_text())
      live_ = wait_until_live(*editor_);
  }

  static void TearDownTestSuite() {
    delete app_;
    delete editor_;
    delete display_;
  }

  void SetUp() override {
    ASSERT_TRUE(live_) << "imlovar did not convert a probe word";
    ASSERT_TRUE(app_->running());
    ASSERT_EQ(set_layouts(display_->get(), "us,uz"), 2) << "no Uzbek group: start the server with it "
                                                           "(tests/support/with-x.sh --layouts us,uz)";
    ASSERT_TRUE(editor_->activate());
    ASSERT_TRUE(editor_->focus_text());
    ASSERT_TRUE(editor_->clear());
  }

  static inline platform::x11::DisplayPtr* display_ = nullptr;
  static inline Editor* editor_ = nullptr;
  static inline Imlovar* app_ = nullptr;
  static inline bool live_ = false;
};

TEST_P(Soak, KeepsEveryCharacterOfMixedWordsTypedWithoutPauses) {
  const int wpm = GetParam().wpm;
  const bool busy = GetParam().busy;
  const double interval_ms = 60'000.0 / (wpm * 5);  // a word is five keystrokes
  const auto seed = static_cast<unsigned>(wpm);
  const auto words = soak_words(word_count(), seed);
  const auto converted = converted_by_the_converter(words);
  ASSERT_EQ(converted.size(), words.size()) << "the converter did not answer every word";
  std::vector<ExpectedWord> expected;
  std::size_t keys = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    expected.push_back({words[i].word, converted[i], words[i].ending, !words[i].ended_by_return()});
    keys += words[i].keys();
  }
  const auto chunks = typing_chunks(words, CHUNK_WORDS);

  const auto before = process_tree_usage(app_->pid());
  std::optional<BusyLoops> loops;
  if (busy) {
    loops.emplace(BUSY_LOOPS);
    ASSERT_TRUE(loops->running());
  }
  Pacer pacer(interval_ms);
  std::size_t typed = 0, next_report = 500;
  for (const auto& chunk : chunks) {
    lock_group(display_->get(), chunk.group);
    const int delay_ms = pacer.delay_for(chunk.keys);
    const double chunk_start = pacer.elapsed_ms();
    ASSERT_TRUE(type(chunk.text, delay_ms)) << "xdotool failed after " << typed << " words";
    pacer.typed(chunk.keys, delay_ms, pacer.elapsed_ms() - chunk_start);
    typed += chunk.words;
    if (typed >= next_report) {
      std::printf("[ soak ] %zu words typed\n", typed);
      std::fflush(stdout);
      next_report += 500;
    }
  }
  const double seconds = pacer.elapsed_ms() / 1000;
  const std::string text = settled_text(*editor_, 2s);
  loops.reset();
  const auto after = process_tree_usage(app_->pid());
  const auto check = check_soak_text(expected, text);

  std::printf(
      "[ soak ] %d wpm (a key every %.0f ms), %s, seed %u: %zu words, %zu keys, %zu xdotool runs\n",
      wpm, interval_ms, busy ? "two busy loops" : "idle", seed, words.size(), keys, chunks.size());
  std::printf("[ soak ] typed in %.1f s: %.1f keys/s (%.0f wpm of five keys), %.2f words/s\n",
              seconds, double(keys) / seconds, double(keys) * 12 / seconds,
              double(words.size()) / seconds);
  print_check(check);
  if (!check.faults.empty()) {
    write_texts("soak-" + std::to_string(wpm) + (busy ? "-busy" : ""), expected, text);
  }
  std::printf("[ soak ] imlovar and its descendants before and after:\n%s",
              usage_table(before, after).c_str());
  std::fflush(stdout);

  RecordProperty("words_per_second", std::to_string(double(words.size()) / seconds));
  RecordProperty("converted", std::to_string(check.converted));
  RecordProperty("left_as_typed", std::to_string(check.left_as_typed));
  RecordProperty("faults", std::to_string(check.faults.size()));
  EXPECT_TRUE(check.faults.empty())
      << "characters lost, doubled or reordered, or words wrongly converted";
  EXPECT_GT(check.converted, 0u);
  EXPECT_TRUE(app_->running());
  // Nothing may hold on to a thread or a descriptor per word; a few come and go with the pools.
  for (const auto& process : before) {
    const auto later = std::find_if(after.begin(), after.end(), [&](const ProcessUsage& usage) {
      return usage.pid == process.pid;
    });
    if (later == after.end()) {
      ADD_FAILURE() << process.name << " (" << process.pid << ") ended during the run";
      continue;
    }
    EXPECT_LE(later->threads, process.threads + SPARE_THREADS) << process.name;
    EXPECT_LE(later->descriptors, process.descriptors + SPARE_DESCRIPTORS) << process.name;
  }
}

std::string case_name(const ::testing::TestParamInfo<SoakCase>& info) {
  return "Wpm" + std::to_string(info.param.wpm);
}

INSTANTIATE_TEST_SUITE_P(WordsPerMinute, Soak, ::testing::Values(SoakCase{300, false}, SoakCase{600, false}),
                         case_name);
INSTANTIATE_TEST_SUITE_P(Busy, Soak, ::testing::Values(SoakCase{300, true}, SoakCase{600, true}), case_name);

}  // namespace
}  // namespace imlovar::e2e
