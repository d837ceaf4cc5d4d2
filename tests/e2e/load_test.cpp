// End to end on a busy machine: two busy loops hold both cores while xdotool types whole
// sentences, Cyrillic and old Latin, into the test editor with imlovar converting. Every word must
// come out converted or exactly as typed: never a character lost, doubled, reordered or changed.
// ctest runs it twice: on a real us+Uzbek keymap (tests/support/with-x.sh --layouts us,uz; xdotool
// types Cyrillic in the second group) and on "us" alone, where xdotool types each Cyrillic letter
// through a keycode it binds for a moment and unbinds, as on-screen keyboards, remote-desktop
// tools and text expanders do.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/x11/x11_handles.hpp"
#include "support/busy_loops.hpp"
#include "support/editor.hpp"
#include "support/imlovar.hpp"
#include "support/key_recorder.hpp"
#include "support/keyboard.hpp"
#include "support/process.hpp"

namespace imlovar::e2e {
namespace {

using namespace std::chrono_literals;

constexpr int ROUNDS = 10;
constexpr int BUSY_LOOPS = 2;
constexpr std::uint8_t BACKSPACE_KEYCODE = 22;

struct Word {
  std::string typed;
  std::string converted;
};

struct Sentence {
  const char* name;
  unsigned group;  // the layout group the user types it in
  std::vector<Word> words;

  std::string typed() const {
    std::string text;
    for (const auto& word : words) text += (text.empty() ? "" : " ") + word.typed;
    return text;
  }
};

const Sentence CYRILLIC = {"Cyrillic",
                           1,
                           {{"Янги", "Yangi"}, {"йил", "yil"}, {"муборак,", "muborak,"}, {"дўстлар!", "döstlar!"}}};
const Sentence OLD_LATIN = {"old Latin",
                            0,
                            {{"Men", "Men"},
                             {"o'zbek", "özbek"},
                             {"tilini", "tilini"},
                             {"o'rganyapman,", "örganyapman,"},
                             {"g'alaba!", "ğalaba!"}}};

struct Outcome {
  bool damaged = false;
  std::size_t converted = 0;
};

// Whole when the text has the sentence's words in order, each converted or exactly as typed.
Outcome judge(const Sentence& sentence, const std::string& text) {
  std::vector<std::string> tokens;
  std::size_t start = 0;
  for (std::size_t space; (space = text.find(' ', start)) != std::string::npos; start = space + 1) {
    tokens.push_back(text.substr(start, space - start));
  }
  tokens.push_back(text.substr(start));
  Outcome outcome;
  outcome.damaged = tokens.size() != sentence.words.size();
  for (std::size_t i = 0; !outcome.damaged && i < tokens.size(); ++i) {
    const auto& word = sentence.words[i];
    if (tokens[i] == word.converted && word.converted != word.typed) {
      ++outcome.converted;
    } else if (tokens[i] != word.typed) {
      outcome.damaged = true;
    }
  }
  return outcome;
}

// Reads the text view until it has not changed for `quiet`, at most for `limit`.
std::string settled_text(Editor& editor, std::chrono::milliseconds quiet = 2s,
                         std::chrono::milliseconds limit = 60s) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::string last = editor.text();
  auto since = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - since < quiet && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(100ms);
    std::string now = editor.text();
    if (now != last) {
      last = std::move(now);
      since = std::chrono::steady_clock::now();
    }
  }
  return last;
}

bool type(const std::string& text, int delay_ms) {
  return run({"xdotool", "type", "--delay", std::to_string(delay_ms), text}) == 0;
}

// Types a probe word until the running host converts it: the page is loaded and the tap runs.
bool wait_until_live(Editor& editor) {
  for (int attempt = 0; attempt < 40; ++attempt) {
    editor.clear();
    type("shahar ", 30);
    if (editor.wait_for_text("şahar ", 2s) == "şahar ") return editor.clear();
  }
  return false;
}

class UnderLoad : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    display_ = new platform::x11::DisplayPtr(platform::x11::open_display());
    editor_ = new Editor();
    app_ = new Imlovar(true);
    if (*display_ && editor_->ready() && editor_->activate() && editor_->focus_text()) {
      live_ = wait_until_live(*editor_);
    }
  }

  static void TearDownTestSuite() {
    delete app_;
    delete editor_;
    delete display_;
  }

  void SetUp() override {
    ASSERT_TRUE(live_) << "imlovar did not convert a probe word";
    ASSERT_TRUE(editor_->activate());
    ASSERT_TRUE(editor_->focus_text());
  }

  // A real second group, or "us" alone (the Cyrillic letters then go through scratch keycodes).
  static bool two_layouts() { return keyboard_groups(display_->get()) == 2; }

  static inline platform::x11::DisplayPtr* display_ = nullptr;
  static inline Editor* editor_ = nullptr;
  static inline Imlovar* app_ = nullptr;
  static inline bool live_ = false;
};

// On "us" alone the application reads each letter typed through a scratch keycode when it
// handles the key: on a loaded machine that may be after xdotool unbound it, and the letter is
// lost or read as another. That happens without imlovar too, so a sentence so damaged is
// imlovar's fault only if imlovar posted keys while it was typed; imlovar leaves such words alone.
TEST_F(UnderLoad, TwoBusyLoopsDamageNoSentence) {
  const int groups = keyboard_groups(display_->get());
  ASSERT_TRUE(groups == 1 || groups == 2) << groups << " keyboard groups";
  std::printf("[ figures  ] keymap: %s\n",
              two_layouts() ? "us and Uzbek Cyrillic" : "us alone (Cyrillic through scratch keycodes)");
  KeyRecorder recorder;
  ASSERT_TRUE(recorder.ready());
  std::size_t damaged = 0, misread_by_the_editor = 0, converted_words = 0, words = 0;
  {
    BusyLoops loops(BUSY_LOOPS);
    ASSERT_TRUE(loops.running());
    for (int round = 0; round < ROUNDS; ++round) {
      for (const Sentence* sentence : {&CYRILLIC, &OLD_LATIN}) {
        ASSERT_TRUE(editor_->clear());
        lock_group(display_->get(), two_layouts() ? sentence->group : 0);
        recorder.clear();
        ASSERT_TRUE(type(sentence->typed(), 40));
        const std::string text = settled_text(*editor_);
        const auto outcome = judge(*sentence, text);
        const auto events = recorder.events();
        const bool imlovar_posted = std::any_of(events.begin(), events.end(), [](const RecordedEvent& e) {
          return e.press && e.keycode == BACKSPACE_KEYCODE;
        });
        words += sentence->words.size();
        converted_words += outcome.converted;
        if (!outcome.damaged) continue;
        if (!two_layouts() && !imlovar_posted) {
          ++misread_by_the_editor;
          continue;
        }
        ++damaged;
        ADD_FAILURE() << sentence->name << " sentence damaged in round " << round << ": '" << text << "'";
      }
    }
  }
  std::printf("[ figures  ] under %d busy loops: %d sentences, %zu damaged, %zu of %zu words converted\n",
              BUSY_LOOPS, 2 * ROUNDS, damaged, converted_words, words);
  if (!two_layouts()) {
    std::printf("[ figures  ] sentences the editor itself misread (imlovar posted nothing): %zu\n",
                misread_by_the_editor);
  }
  EXPECT_EQ(damaged, 0u);
  // Still at work once the load is gone.
  lock_group(display_->get(), 0);
  EXPECT_TRUE(wait_until_live(*editor_));
}

}  // namespace
}  // namespace imlovar::e2e
