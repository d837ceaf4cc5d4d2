// End to end under Wayland (run inside tests/support/with-sway.sh): a host of the live pipeline
// on the IBus backend made the desktop's input source, the GTK test editor on the compositor,
// and wtype typing into it through IBus, as a user's keyboard would; the editor's contents read
// back. The host is the program named by $IMLOVAR_E2E_WAYLAND_HOST: the real imlovar (a native
// Wayland window, no portal for its shortcut), or by default the pipeline probe of
// tests/platform/ibus, whose page is a table. The words are the X11 run's, Cyrillic ones added;
// the real page's engine spells every one of them as the table does.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "pipeline_app.hpp"
#include "support/editor.hpp"
#include "support/imlovar.hpp"
#include "support/process.hpp"
#include "support/word_guard_lines.hpp"

namespace imlovar::e2e {
namespace {

using namespace std::chrono_literals;

constexpr const char* COMPONENT_NAME = "uz.imlovar.desktop.IBus";

std::string ibus_address() {
  const char* address = std::getenv("IBUS_ADDRESS");
  return address ? address : "";
}

// What the desktop does when the user picks the input source.
bool set_global_engine(const std::string& engine) {
  return run({"gdbus", "call", "--address", ibus_address(), "--dest", "org.freedesktop.IBus",
              "--object-path", "/org/freedesktop/IBus", "--method",
              "org.freedesktop.IBus.SetGlobalEngine", engine}) == 0;
}

// Someone owns our component's name on the IBus bus: the host registered its engines.
bool engines_registered() {
  return output_of({"gdbus", "call", "--address", ibus_address(), "--dest", "org.freedesktop.DBus",
                    "--object-path", "/org/freedesktop/DBus", "--method",
                    "org.freedesktop.DBus.NameHasOwner", COMPONENT_NAME})
             .find("true") != std::string::npos;
}

// Starts the host with live transform on in its settings, waits for its engines and makes the
// Cyrillic one the input source.
std::unique_ptr<Child> start_host() {
  const char* chosen = std::getenv("IMLOVAR_E2E_WAYLAND_HOST");
  write_settings(true);
  auto host =
      std::make_unique<Child>(std::vector<std::string>{chosen ? chosen : IMLOVAR_WAYLAND_PROBE});
  for (int i = 0; i < 200 && host->running() && !engines_registered(); ++i) {
    std::this_thread::sleep_for(50ms);
  }
  if (!engines_registered() || !set_global_engine("imlovar-cyrillic")) return nullptr;
  return host;
}

// wtype makes a virtual keyboard per run; `delay_ms` between keys, 0 for as fast as it can.
bool type(const std::string& text, int delay_ms = 40) {
  if (delay_ms == 0) return run({"wtype", text}) == 0;  // wtype refuses "-d 0"
  return run({"wtype", "-d", std::to_string(delay_ms), text}) == 0;
}

// Types a probe word until the host converts it: its engine is in the path and live transform on.
bool wait_until_live(Editor& editor) {
  for (int attempt = 0; attempt < 40; ++attempt) {
    editor.clear();
    type("shahar ");
    if (editor.wait_for_text("şahar ", 1s) == "şahar ") return editor.clear();
  }
  return false;
}

// Reads `read` until it has not changed for `quiet`.
template <typename Read>
std::string settled(Read read, std::chrono::milliseconds quiet = 1500ms) {
  std::string last = read();
  auto since = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - since < quiet) {
    std::this_thread::sleep_for(100ms);
    const std::string now = read();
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

// Words of the engine's table, converted and not, in a seeded order, ending with one that is
// converted (so the end of the run shows the host still at work).
std::vector<Word> random_words(std::size_t count, unsigned seed) {
  std::vector<Word> table;
  for (const auto& [typed, converted] : platform::ibus::testing::spellings()) {
    table.push_back({typed, converted});
  }
  for (const char* kept : {"kitob", "bola", "maktab", "hello", "the", "window"})
    table.push_back({kept, kept});
  std::mt19937 random(seed);
  std::vector<Word> out;
  for (std::size_t i = 0; i + 1 < count; ++i) out.push_back(table[random() % table.size()]);
  out.push_back({"shahar", "şahar"});
  return out;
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
    check.first_fault =
        std::to_string(tokens.size()) + " words instead of " + std::to_string(words.size());
  }
  for (std::size_t i = 0; i < std::min(tokens.size(), words.size()); ++i) {
    const auto& word = words[i];
    if (word.typed != word.converted) ++check.convertible;
    if (tokens[i] == word.converted && word.typed != word.converted) {
      ++check.converted;
    } else if (tokens[i] != word.typed && check.intact) {
      check.intact = false;
      check.first_fault =
          "word " + std::to_string(i) + ": '" + tokens[i] + "' for '" + word.typed + "'";
    }
  }
  return check;
}

class Wayland : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A keyboard that stays on the seat: when the last one goes (a wtype run ends), the compositor
    // takes the keyboard focus from the window, and with it our engine's field.
    keyboard_ = new Child({"wtype", "-s", "86400000"});
    host_ = start_host().release();
    editor_ = new Editor();
    live_ = host_ != nullptr && editor_->ready() && wait_until_live(*editor_);
  }

  static void TearDownTestSuite() {
    delete editor_;
    delete host_;
    delete keyboard_;
  }

  void SetUp() override {
    ASSERT_TRUE(live_) << "the host did not convert a probe word";
    ASSERT_TRUE(editor_->focus_text());
    ASSERT_TRUE(editor_->clear());
  }

  // Types word by word, each once the host has answered the one before; the text at the end.
  // On a busy machine the last word of a wtype run may rightly stay as typed (its answer came
  // after the field moved on): then, and only if the text is otherwise whole, the run starts
  // over in a cleared field, a few times at most.
  static std::string type_words(const std::vector<std::pair<std::string, std::string>>& steps) {
    std::string text;
    for (int attempt = 0; attempt < 4; ++attempt) {
      if (!editor_->clear()) break;
      std::string expected;
      bool converted_all = true;
      for (const auto& [typed, converted] : steps) {
        if (!type(typed)) return editor_->text();
        const std::string before = expected;
        expected += converted;
        if (editor_->wait_for_text(expected) == expected) continue;
        text = settled([] { return editor_->text(); });
        if (text != before + typed) return text;  // neither converted nor left whole
        converted_all = false;
        break;
      }
      if (converted_all) return editor_->text();
    }
    return text;
  }

  // Types `words` in one stream, `delay_ms` between keys; checks the text once it settles.
  static TypingCheck type_stream(const std::vector<Word>& words, int delay_ms) {
    std::string text;
    for (const auto& word : words) text += word.typed + " ";
    EXPECT_TRUE(type(text, delay_ms));
    const std::string result = settled([] { return editor_->text(); });
    auto check =
        check_typing(words, result.substr(0, result.size() - (result.ends_with(' ') ? 1 : 0)));
    std::cout << "[ figures  ] " << words.size() << " words, " << delay_ms
              << " ms between keys: " << check.converted << " of " << check.convertible
              << " convertible words converted" << std::endl;
    return check;
  }

  // The field is cleared and a probe word typed until it is converted (a generous bound: the
  // answer to a word typed at a busy moment may come too late, and the word is rightly left).
  static bool converts_a_word_typed_on_its_own() {
    for (int attempt = 0; attempt < 10; ++attempt) {
      if (!editor_->clear() || !type("choy ")) return false;
      if (editor_->wait_for_text("çoy ", 3s) == "çoy ") return true;
    }
    return false;
  }

  static inline Child* keyboard_ = nullptr;
  static inline Child* host_ = nullptr;
  static inline Editor* editor_ = nullptr;
  static inline bool live_ = false;
};

TEST_F(Wayland, ConvertsOldLatinAndCyrillicWords) {
  EXPECT_EQ(type_words({{"o'zbek ", "özbek "},
                        {"shahar.", "şahar."},
                        {" шаҳар ", " şahar "},
                        {"Тошкент!", "Toşkent!"}}),
            "özbek şahar. şahar Toşkent!");
}

TEST_F(Wayland, LeavesWordsTheEngineKeepsAsTyped) {
  EXPECT_EQ(type_words({{"hello the kitob ", "hello the kitob "}, {"shahar ", "şahar "}}),
            "hello the kitob şahar ");
}

// GTK's IBus module hands each key back to the toolkit's queue once the daemon has answered:
// at full speed the window is keys behind when an answer comes. Words must stay whole either
// way; a key typed before the answer rightly leaves a word as typed, and on a busy machine that
// may be every word, the last one too (its answer may come after the field moved on). Once the
// stream is over, a word typed on its own is converted: the host is still at work.
TEST_F(Wayland, AtFullSpeedEveryWordStaysWhole) {
  const auto words = random_words(200, 7);
  const auto check = type_stream(words, 0);
  EXPECT_TRUE(check.intact) << check.first_fault;
  EXPECT_TRUE(converts_a_word_typed_on_its_own());
}

TEST_F(Wayland, AtATypistsPaceEveryWordStaysWhole) {
  const auto words = random_words(80, 11);
  const auto check = type_stream(words, 60);
  EXPECT_TRUE(check.intact) << check.first_fault;
  EXPECT_TRUE(converts_a_word_typed_on_its_own());
}

// The real page's word guard over IBus: English, Russian and a link stay as typed, Uzbek still
// converts. wtype types any character, so Cyrillic needs no layout of its own.
TEST_F(Wayland, TheWordGuardLeavesEnglishRussianAndLinksAsTypedAndStillConvertsUzbek) {
  if (std::getenv("IMLOVAR_E2E_WAYLAND_HOST") == nullptr) {
    GTEST_SKIP() << "the pipeline probe's page has no word guard";
  }
  ASSERT_TRUE(wait_for_word_lists(*editor_, [](const std::string& text) { return type(text); }))
      << "the English list never arrived: " << editor_->text();
  for (const auto& [typed, shown] : word_guard_lines()) {
    EXPECT_EQ(type_words({{typed, shown}}), shown);
  }
}

// Words typed in a field, then a probe word in the text view: once the probe is converted, the
// host has long had its chance at the field. The keys reach the field through the daemon, on a
// busy machine well after wtype has sent them: the focus moves once the field has settled.
void expect_left_alone(Editor& editor, bool (Editor::*focus)(), std::string (Editor::*read)()) {
  ASSERT_TRUE((editor.*focus)());
  ASSERT_TRUE(type("shahar шаҳар "));
  EXPECT_EQ(settled([&] { return (editor.*read)(); }), "shahar шаҳар ");
  ASSERT_TRUE(editor.focus_text());
  ASSERT_TRUE(type("choy "));
  EXPECT_EQ(editor.wait_for_text("çoy "), "çoy ");
  EXPECT_EQ((editor.*read)(), "shahar шаҳар ");
}

TEST_F(Wayland, LeavesAPasswordEntryAlone) {
  expect_left_alone(*editor_, &Editor::focus_password, &Editor::password);
}

TEST_F(Wayland, LeavesATerminalEntryAlone) {
  expect_left_alone(*editor_, &Editor::focus_terminal, &Editor::terminal);
}

// The compositor's windows, as sway lists them (a hidden window is not among them).
bool sway_shows(const std::string& app_id) {
  return output_of({"swaymsg", "-t", "get_tree", "-r"}).find("\"" + app_id + "\"") !=
         std::string::npos;
}

template <typename Done>
bool wait_until(Done done, std::chrono::milliseconds limit = 10s) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

// A second launch shows the panel of the running program; as on X11, it hides once another
// window has the focus. sway runs without XWayland here, so any window it lists is a native one.
TEST_F(Wayland, ThePanelIsAWaylandWindowThatHidesWhenItLosesTheFocus) {
  const char* host = std::getenv("IMLOVAR_E2E_WAYLAND_HOST");
  if (host == nullptr) GTEST_SKIP() << "the pipeline probe has no panel";
  constexpr const char* PANEL = "uz.imlovar.desktop";
  ASSERT_FALSE(sway_shows(PANEL));
  ASSERT_EQ(run({host}), 0);
  ASSERT_TRUE(wait_until([&] { return sway_shows(PANEL); }));
  ASSERT_EQ(run({"swaymsg", "[app_id=imlovar_test_editor] focus"}), 0);
  EXPECT_TRUE(wait_until([&] { return !sway_shows(PANEL); }));
  EXPECT_TRUE(host_->running());
}

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(p * double(values.size() - 1) + 0.5);
  return values[std::min(index, values.size() - 1)];
}

std::size_t characters(const std::string& text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Word end (the Space key reaching the editor) to the replacement committed in it, from the
// editor's "times": each commit paired with the first Space press after the commit before it.
std::vector<double> word_latencies_ms(const std::string& times) {
  std::vector<double> out;
  std::istringstream in(times);
  std::string item;
  long long word_end = -1;
  while (in >> item) {
    if (item.size() < 2) continue;
    const long long us = std::stoll(item.substr(1));
    if (item[0] == 'k' && word_end < 0) word_end = us;
    if (item[0] == 'c' && word_end >= 0) {
      out.push_back(double(us - word_end) / 1000.0);
      word_end = -1;
    }
  }
  return out;
}

// Figures for the report; nothing here is asserted about time. Each word is typed at 25 ms per
// key and followed by a pause, as in the X11 run: a replacement is only made when no key came
// after the word end. CPU is the host's IBus thread (the engine's callbacks, the replacement).
TEST_F(Wayland, PerfWordEndToReplacementCommitted) {
  constexpr auto PAUSE = 200ms;
  const auto ibus_thread = threads_named(host_->pid(), "imlovar-ibus");
  ASSERT_EQ(ibus_thread.size(), 1u);
  std::vector<Word> convertible;
  for (const auto& [typed, converted] : platform::ibus::testing::spellings()) {
    convertible.push_back({typed, converted});
  }
  editor_->times();
  const long long cpu_before = thread_cpu_ns(host_->pid(), ibus_thread[0]);
  std::mt19937 random(7);
  std::size_t typed = 0, keys = 0;
  for (; typed < 600; ++typed) {
    const std::string text = convertible[random() % convertible.size()].typed + " ";
    ASSERT_TRUE(type(text, 25));
    keys += characters(text);
    std::this_thread::sleep_for(PAUSE);
  }
  settled([] { return editor_->text(); }, 1000ms);
  const long long cpu_after = thread_cpu_ns(host_->pid(), ibus_thread[0]);
  const std::string times = editor_->times();
  const auto latencies = word_latencies_ms(times.substr(std::min(times.size(), std::size_t{5})));
  std::printf("[ figures  ] %zu words typed, %zu replaced, %zu not replaced within %lld ms\n",
              typed, latencies.size(), typed - std::min(typed, latencies.size()),
              static_cast<long long>(PAUSE.count()));
  std::printf(
      "[ figures  ] word end -> replacement committed  n %4zu  p50 %7.3f  p90 %7.3f  "
      "p99 %7.3f  max %8.3f ms\n",
      latencies.size(), percentile(latencies, 0.5), percentile(latencies, 0.9),
      percentile(latencies, 0.99), percentile(latencies, 1.0));
  std::printf("[ figures  ] IBus thread CPU per key: %.1f us (%zu keys)\n",
              double(cpu_after - cpu_before) / 1000.0 / double(keys), keys);
  RecordProperty("p50_ms", std::to_string(percentile(latencies, 0.5)));
  RecordProperty("p99_ms", std::to_string(percentile(latencies, 0.99)));
  EXPECT_GE(latencies.size(), 500u);
}

}  // namespace
}  // namespace imlovar::e2e
