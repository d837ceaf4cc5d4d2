// The real desktops (run inside tests/desktop/with-gnome.sh or with-kwin.sh): the real imlovar
// as the desktop's IBus engine, the GTK 3 and GTK 4 editors on the desktop's default input-method
// path and on GTK's IBus module, and keys arriving as a keyboard's would (evdev codes, the
// desktop applying the input source's layout). Every case checks the field's whole text: a word
// converted, or (where timing allows it) left as typed, and never damaged.
#include <gtest/gtest.h>
#include <glib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "desktop_keys.hpp"
#include "support/imlovar.hpp"
#include "support/process.hpp"

namespace imlovar::desktop {
namespace {

using namespace std::chrono_literals;
using e2e::Child;
using e2e::output_of;
using e2e::run;

constexpr const char* COMPONENT_NAME = "uz.imlovar.desktop.IBus";

std::string desktop() {
  const char* name = std::getenv("IMLOVAR_DESKTOP");
  return name ? name : "";
}

std::u32string utf32(const std::string& utf8) {
  std::u32string out;
  gunichar* chars = g_utf8_to_ucs4_fast(utf8.c_str(), -1, nullptr);
  for (gunichar* p = chars; *p; ++p) out += static_cast<char32_t>(*p);
  g_free(chars);
  return out;
}

std::string hex(const std::string& text) {
  static const char digits[] = "0123456789abcdef";
  if (text.empty()) return "-";
  std::string out;
  for (const char c : text) {
    out += digits[static_cast<unsigned char>(c) >> 4];
    out += digits[static_cast<unsigned char>(c) & 15];
  }
  return out;
}

// Someone owns our component's name on the IBus bus: imlovar registered its engines.
bool engines_registered() {
  return output_of({"sh", "-c",
                    "gdbus call --address \"$(ibus address)\" --dest org.freedesktop.DBus "
                    "--object-path /org/freedesktop/DBus --method "
                    "org.freedesktop.DBus.NameHasOwner " +
                        std::string(COMPONENT_NAME)})
             .find("true") != std::string::npos;
}

std::string global_engine() {
  return output_of({"ibus", "engine"});
}

// What the desktop's input-source switch does: GNOME activates its first source once the one in
// use is gone from the list.
bool choose_engine(const std::string& engine) {
  if (desktop() == "gnome") {
    // GNOME keeps its current source when the list is only reordered.
    const std::string sources = "[('ibus', '" + engine + "')]";
    if (run({"gsettings", "set", "org.gnome.desktop.input-sources", "sources", sources}) != 0)
      return false;
  } else {
    // Where KDE offers its layout switch (with-kwin.sh lists US, then Uzbek Cyrillic), it is
    // switched beside the engine, as the user would; the keys then follow the engine's layout.
    const std::string layout = engine == "imlovar-cyrillic" ? "1" : "0";
    run({"sh", "-c",
         "gdbus call --session --dest org.kde.keyboard --object-path /Layouts --method "
         "org.kde.KeyboardLayouts.setLayout " + layout + " >/dev/null 2>&1"});
    // It says it failed when it cannot apply the engine's layout (no X display), engine set.
    run({"sh", "-c", "ibus engine " + engine + " >/dev/null 2>&1"});
  }
  for (int i = 0; i < 100; ++i) {
    if (global_engine().starts_with(engine)) return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

class DesktopEditor {
 public:
  DesktopEditor(const std::string& binary, bool ibus_module) {
    std::vector<std::string> env;
    if (ibus_module) env.push_back("GTK_IM_MODULE=ibus");
    child_ = std::make_unique<Child>(std::vector<std::string>{binary}, env);
    ready_ = child_->read_line(30s) == "ready";
  }
  bool ready() const { return ready_; }
  std::string ask(const std::string& command) {
    if (!child_->write_line(command)) return {};
    return child_->read_line().value_or("");
  }
  bool focus(const std::string& field) { return ask("focus " + field) == "ok"; }
  bool set(const std::string& field, const std::string& before, const std::string& after = "") {
    return ask("set " + field + " " + hex(before) + " " + hex(after)) == "ok";
  }
  std::string text(const std::string& field) {
    const std::string answer = ask("get " + field);
    if (!answer.starts_with(field + " ")) return "<no answer>";
    const std::string coded = answer.substr(field.size() + 1);
    return coded == "-" ? "" : e2e::from_hex(coded);
  }
  // The field's text once it equals `wanted`, or as it is after `limit`.
  std::string wait_for(const std::string& field, const std::string& wanted,
                       std::chrono::milliseconds limit = 5s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::string now = text(field);
    while (now != wanted && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(50ms);
      now = text(field);
    }
    return now;
  }
  // The field's text once it has not changed for `quiet`.
  std::string settled(const std::string& field, std::chrono::milliseconds quiet = 1500ms) {
    std::string last = text(field);
    auto since = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - since < quiet) {
      std::this_thread::sleep_for(100ms);
      const std::string now = text(field);
      if (now != last) {
        last = now;
        since = std::chrono::steady_clock::now();
      }
    }
    return last;
  }

 private:
  std::unique_ptr<Child> child_;
  bool ready_ = false;
};

// Started once for the whole run: imlovar, the keyboard, the layouts.
struct Desktop {
  std::unique_ptr<KeySender> keys;
  std::unique_ptr<Child> app;
  std::unique_ptr<Layout> us;
  std::unique_ptr<Layout> uz;
  std::string engine;
  std::string problem;

  static Desktop& get() {
    static Desktop instance;
    return instance;
  }

  Desktop() {
    if (const char* missing = std::getenv("IMLOVAR_DESKTOP_MISSING")) {
      problem = missing;
      return;
    }
    if (desktop().empty()) {
      problem = "not inside tests/desktop/with-gnome.sh or with-kwin.sh";
      return;
    }
    keys = desktop() == "gnome" ? mutter_keys() : kwin_keys();
    if (!keys) {
      problem = "the desktop takes no keys";
      return;
    }
    // GNOME opens in its overview, which takes every key until it is left.
    keys->key(KEY_ESC, true);
    keys->key(KEY_ESC, false);
    us = std::make_unique<Layout>("us");
    uz = std::make_unique<Layout>("uz");
    e2e::write_settings(true);
    const char* binary = std::getenv("IMLOVAR_E2E_BINARY");
    app = std::make_unique<Child>(std::vector<std::string>{binary ? binary : IMLOVAR_BINARY});
    for (int i = 0; i < 300 && app->running() && !engines_registered(); ++i) {
      std::this_thread::sleep_for(100ms);
    }
    if (!engines_registered()) problem = "imlovar registered no engines";
  }

  bool choose(const std::string& wanted) {
    if (engine == wanted) return true;
    if (!choose_engine(wanted)) return false;
    engine = wanted;
    // The first key after a switch can be lost on its way, and the engine learns of its field
    // only then.
    std::this_thread::sleep_for(300ms);
    keys->key(KEY_LEFTSHIFT, true);
    keys->key(KEY_LEFTSHIFT, false);
    std::this_thread::sleep_for(300ms);
    return true;
  }

  // Types `text` in the engine's script: the Cyrillic engine's layout is Uzbek Cyrillic, the
  // Latin one's US.
  // Between two keys: a fast typist's pace.
  std::chrono::milliseconds key_gap = 15ms;

  bool type(const std::string& text) {
    const bool cyrillic = std::any_of(text.begin(), text.end(),
                                      [](char c) { return (static_cast<unsigned char>(c) & 0x80) != 0; });
    if (!choose(cyrillic ? "imlovar-cyrillic" : "imlovar-latin")) {
      std::cerr << "the desktop did not switch its input source\n";
      return false;
    }
    const Layout& layout = cyrillic ? *uz : *us;
    for (const char32_t c : utf32(text)) {
      if (!layout.type(*keys, std::u32string(1, c))) {
        std::cerr << "the desktop took no key\n";
        return false;
      }
      std::this_thread::sleep_for(key_gap);
    }
    return true;
  }

  bool backspace() { return keys->key(KEY_BACKSPACE, true) && keys->key(KEY_BACKSPACE, false); }
  bool enter() { return keys->key(KEY_ENTER, true) && keys->key(KEY_ENTER, false); }
};

// Types a probe word until it is converted: the window has the keyboard, the engine its field,
// and the engine knows how this client applies an erase (the first try on a client that drops
// deletions rightly leaves the word as typed).
bool wait_until_live(DesktopEditor& editor) {
  Desktop& desk = Desktop::get();
  for (int attempt = 0; attempt < 10; ++attempt) {
    std::this_thread::sleep_for(300ms);
    if (!editor.focus("entry") || !editor.set("entry", "")) return false;
    if (!desk.type("чой ")) {
      std::cerr << "cannot type with imlovar-cyrillic; the engine in use: " << global_engine();
      return false;
    }
    if (editor.wait_for("entry", "çoy ", 3s) == "çoy ") return editor.set("entry", "");
  }
  return false;
}

struct Path {
  const char* toolkit;  // gtk3 | gtk4
  bool ibus_module;     // GTK_IM_MODULE=ibus, else the desktop's default
};

std::string name_of(const ::testing::TestParamInfo<Path>& info) {
  return std::string(info.param.toolkit) + (info.param.ibus_module ? "_IbusModule" : "_Default");
}

// GTK 4's IBus module (ibus 1.5.27) waits for the daemon's answer to a key in a nested main loop,
// where the toolkit hands it the keys queued meanwhile: after a stall of the toolkit (a slow frame
// on a software-rendered desktop), a burst of keys is applied in the wrong order, with any engine
// (ibus issue 2486). Such a text holds exactly the typed characters, in another order; our engine
// leaves it alone, since it never shows what was typed.
bool reordered(const std::string& text, const std::string& typed) {
  std::u32string shown = utf32(text);
  std::u32string keys = utf32(typed);
  if (shown == keys) return false;
  std::sort(shown.begin(), shown.end());
  std::sort(keys.begin(), keys.end());
  return shown == keys;
}

class OnTheDesktop : public ::testing::TestWithParam<Path> {
 protected:
  // GTK 4 with its IBus module: keys may come out reordered (see reordered), and a forwarded key
  // never reaches the widget, so a word ended by Return is not held for its replacement.
  static bool gtk4_ibus_module() {
    return std::string(GetParam().toolkit) == "gtk4" && GetParam().ibus_module;
  }
  // The text is what was typed, or what the toolkit alone made of it (see reordered).
  static bool as_typed(const std::string& text, const std::string& typed) {
    return text == typed || (gtk4_ibus_module() && reordered(text, typed));
  }

  void SetUp() override {
    Desktop& desk = Desktop::get();
    if (!desk.problem.empty()) {
      if (desktop().empty() || std::getenv("IMLOVAR_DESKTOP_MISSING") != nullptr)
        GTEST_SKIP() << desk.problem;
      FAIL() << desk.problem;
    }
    const std::string binary = std::string(GetParam().toolkit) == "gtk4"
                                   ? IMLOVAR_DESKTOP_EDITOR_GTK4
                                   : IMLOVAR_DESKTOP_EDITOR_GTK3;
    editor_ = std::make_unique<DesktopEditor>(binary, GetParam().ibus_module);
    // GTK 4's IBus module reorders keys that queue up while it waits (see reordered): a slower
    // pace gives a busy machine's stalls fewer keys to reorder.
    desk.key_gap = gtk4_ibus_module() ? 60ms : 15ms;
    ASSERT_TRUE(editor_->ready());
    ASSERT_TRUE(wait_until_live(*editor_));
  }

  // Types `typed` into `field` (from `before`|`after`, the caret between) and returns its text
  // once settled.
  std::string type_into(const std::string& field, const std::string& typed,
                        const std::string& wanted, const std::string& before = "",
                        const std::string& after = "") {
    Desktop& desk = Desktop::get();
    EXPECT_TRUE(editor_->focus(field));
    EXPECT_TRUE(editor_->set(field, before, after));
    EXPECT_TRUE(desk.type(typed));
    return editor_->wait_for(field, wanted);
  }

  // As type_into, until the word is converted: timing may rightly leave it as typed (then it is
  // typed again into a fresh field, at most three times), never damaged.
  std::string convert_into(const std::string& field, const std::string& typed,
                           const std::string& converted, const std::string& before = "",
                           const std::string& after = "") {
    std::string text;
    for (int attempt = 0; attempt < 3; ++attempt) {
      text = type_into(field, typed, before + converted + after, before, after);
      if (text == before + converted + after) return text;
      if (!as_typed(text, before + typed + after)) {
        EXPECT_EQ(text, before + typed + after) << field << ": damaged";
      }
    }
    return text;
  }

  std::unique_ptr<DesktopEditor> editor_;
};

TEST_P(OnTheDesktop, ConvertsLatinAndCyrillicWordsInAnEntryAndATextView) {
  for (const char* field : {"entry", "view"}) {
    EXPECT_EQ(convert_into(field, "shahar ", "şahar "), "şahar ") << field;
    EXPECT_EQ(convert_into(field, "шаҳар ", "şahar "), "şahar ") << field;
  }
}

const std::pair<std::string, std::string>& word_of(
    const std::vector<std::pair<std::string, std::string>>& words, const std::string& typed) {
  return *std::find_if(words.begin(), words.end(), [&](const auto& w) { return w.first == typed; });
}

// A word typed while the one before is being replaced may rightly stay as typed; every word
// stays whole, and the last, with nothing typed after it, is converted.
TEST_P(OnTheDesktop, ConvertsSeveralWordsInARow) {
  const std::vector<std::pair<std::string, std::string>> words = {
      {"шаҳар ", "şahar "}, {"чой ", "çoy "}, {"тошкент ", "toşkent "}, {"ўзбек ", "özbek "}};
  std::string typed;
  for (const auto& word : words) typed += word.first;
  for (const char* field : {"entry", "view"}) {
    type_into(field, typed, "şahar çoy toşkent özbek ");
    const std::string text = editor_->settled(field);
    std::string rest = text;
    for (const auto& [typed_word, converted] : words) {
      // As long as the typed word, in bytes: its letters are two bytes each, as typed.
      const std::string shown = rest.substr(0, typed_word.size());
      const bool last = &word_of(words, typed_word) == &words.back();
      if (rest.starts_with(converted)) {
        rest.erase(0, converted.size());
      } else if ((shown == typed_word && !last) ||
                 (shown != typed_word && as_typed(shown, typed_word))) {
        rest.erase(0, typed_word.size());
      } else {
        // The toolkit may have reordered keys across words: the rest is all as typed then.
        std::string typed_rest;
        for (auto w = &word_of(words, typed_word); w <= &words.back(); ++w) typed_rest += w->first;
        if (as_typed(rest, typed_rest)) {
          rest.clear();
        } else {
          ADD_FAILURE() << field << ": damaged or lost at «" << typed_word << "»: " << text;
        }
        break;
      }
    }
    EXPECT_TRUE(rest.empty()) << field << ": " << text;
  }
}

TEST_P(OnTheDesktop, ConvertsACyrillicWordTypedInFrontOfCyrillicText) {
  for (const char* field : {"entry", "view"}) {
    EXPECT_EQ(convert_into(field, "шаҳар ", "şahar ", "", "уйлар"), "şahar уйлар") << field;
    EXPECT_EQ(convert_into(field, "чой ", "çoy ", "Бу ", "уй"), "Бу çoy уй") << field;
  }
}

TEST_P(OnTheDesktop, LeavesPasswordAndTerminalFieldsAlone) {
  for (const char* field : {"password", "terminal"}) {
    std::string text;
    for (int attempt = 0; attempt < 3; ++attempt) {
      type_into(field, "шаҳар ", "");
      ASSERT_TRUE(Desktop::get().type("shahar "));
      text = editor_->settled(field);
      // Typed again only when the toolkit reordered the keys (see reordered).
      if (text == "шаҳар shahar " || !as_typed(text, "шаҳар shahar ")) break;
    }
    EXPECT_EQ(text, "шаҳар shahar ") << field;
  }
}

TEST_P(OnTheDesktop, ABackSpaceRightAfterAReplacementBringsTheWordBack) {
  for (const char* field : {"entry", "view"}) {
    ASSERT_EQ(convert_into(field, "шаҳар ", "şahar "), "şahar ") << field;
    ASSERT_TRUE(Desktop::get().backspace());
    EXPECT_EQ(editor_->wait_for(field, "шаҳар"), "шаҳар") << field;
  }
}

TEST_P(OnTheDesktop, AWordAfterTheApplicationEmptiedTheFieldIsConverted) {
  for (const char* field : {"entry", "view"}) {
    std::string text;
    for (int attempt = 0; attempt < 3 && text != "şahar "; ++attempt) {
      ASSERT_EQ(convert_into(field, "чой ", "çoy "), "çoy ") << field;
      ASSERT_TRUE(editor_->set(field, ""));  // sent, as a chat does
      ASSERT_TRUE(Desktop::get().type("шаҳар "));
      text = editor_->wait_for(field, "şahar ");
      if (text != "şahar " && !as_typed(text, "шаҳар ")) ADD_FAILURE() << field << ": damaged";
    }
    EXPECT_EQ(text, "şahar ") << field;
  }
}

// Return ends the last word of a chat message: the engine holds the key until the word is
// replaced, so the message goes out converted; a page too slow for the hold sends it as typed,
// never damaged (then it is typed again, at most three times). The message always goes out.
TEST_P(OnTheDesktop, AWordEndedByReturnInAChatBoxGoesOutConverted) {
  Desktop& desk = Desktop::get();
  std::string sent;
  for (int attempt = 0; attempt < 3 && sent != "rahmat"; ++attempt) {
    ASSERT_TRUE(editor_->focus("chat"));
    ASSERT_TRUE(editor_->set("chat", ""));
    editor_->ask("sent");  // forgets an earlier message
    ASSERT_TRUE(desk.type("раҳмат"));
    ASSERT_TRUE(desk.enter());
    std::string answer = "sent -";
    for (int i = 0; i < 100 && answer == "sent -"; ++i) {
      std::this_thread::sleep_for(50ms);
      answer = editor_->ask("sent");
    }
    ASSERT_TRUE(answer.starts_with("sent ") && answer != "sent -") << answer;
    sent = e2e::from_hex(answer.substr(5));
    if (sent != "rahmat" && !as_typed(sent, "раҳмат")) ADD_FAILURE() << "damaged: " << sent;
    if (gtk4_ibus_module()) break;
  }
  // Where a forwarded key would be lost, Return is never held: the message goes out at once, as
  // typed.
  if (gtk4_ibus_module()) {
    EXPECT_TRUE(as_typed(sent, "раҳмат")) << sent;
  } else {
    EXPECT_EQ(sent, "rahmat");
  }
  EXPECT_EQ(editor_->text("chat"), "") << "the text came after the key";
}

// KWin hands its fields to IBus through IBus's Wayland bridge, which passes on no field purpose
// (a password field looks like any other) and drops deletions: there the engine leaves every word
// as typed, and nothing may come out doubled or damaged. The field has the focus before the
// engine is chosen, as when the user switches the input source while typing.
class OnTheWaylandBridge : public ::testing::TestWithParam<const char*> {};

TEST_P(OnTheWaylandBridge, EveryWordStaysExactlyAsTyped) {
  Desktop& desk = Desktop::get();
  if (desktop() != "kwin") GTEST_SKIP() << "only KWin hands its fields over IBus's Wayland bridge";
  ASSERT_TRUE(desk.problem.empty()) << desk.problem;
  const std::string binary =
      std::string(GetParam()) == "gtk4" ? IMLOVAR_DESKTOP_EDITOR_GTK4 : IMLOVAR_DESKTOP_EDITOR_GTK3;
  DesktopEditor editor(binary, false);
  ASSERT_TRUE(editor.ready());
  // A new window's first keys can be lost on their way while it takes the keyboard.
  bool takes_keys = false;
  for (int attempt = 0; attempt < 10 && !takes_keys; ++attempt) {
    ASSERT_TRUE(editor.focus("entry"));
    ASSERT_TRUE(editor.set("entry", ""));
    ASSERT_TRUE(desk.type("уй "));
    takes_keys = editor.wait_for("entry", "уй ", 3s) == "уй ";
  }
  ASSERT_TRUE(takes_keys);
  for (const char* field : {"entry", "view", "password"}) {
    ASSERT_TRUE(editor.focus(field));
    ASSERT_TRUE(editor.set(field, ""));
    ASSERT_TRUE(desk.type("шаҳар чой "));
    ASSERT_TRUE(desk.type("o'zbek shahar "));
    EXPECT_EQ(editor.settled(field), "шаҳар чой o'zbek shahar ") << field;
  }
  ASSERT_TRUE(editor.focus("chat"));
  ASSERT_TRUE(editor.set("chat", ""));
  editor.ask("sent");
  ASSERT_TRUE(desk.type("раҳмат"));
  ASSERT_TRUE(desk.enter());
  std::string answer = "sent -";
  for (int i = 0; i < 100 && answer == "sent -"; ++i) {
    std::this_thread::sleep_for(50ms);
    answer = editor.ask("sent");
  }
  ASSERT_TRUE(answer.starts_with("sent ") && answer != "sent -") << answer;
  EXPECT_EQ(e2e::from_hex(answer.substr(5)), "раҳмат");
}

INSTANTIATE_TEST_SUITE_P(Toolkits, OnTheWaylandBridge, ::testing::Values("gtk3", "gtk4"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

// Figures: from the Space that ends a word (its key press in the editor) to the replacement
// arriving there, over 100 words typed at a typist's pace into the GTK 3 text view on the
// desktop's default path (on KWin, GTK's IBus module). Asserts no times.
TEST(DesktopPerf, WordEndToReplacementApplied) {
  Desktop& desk = Desktop::get();
  if (!desk.problem.empty()) {
    if (desktop().empty() || std::getenv("IMLOVAR_DESKTOP_MISSING") != nullptr)
      GTEST_SKIP() << desk.problem;
    FAIL() << desk.problem;
  }
  // KWin's default path leaves every word as typed: there the figure is GTK's IBus module's.
  // IMLOVAR_PERF_GTK4=1 measures a GTK 4 editor instead of a GTK 3 one.
  const bool ibus_module = desktop() == "kwin";
  const bool gtk4 = std::getenv("IMLOVAR_PERF_GTK4") != nullptr;
  DesktopEditor editor(gtk4 ? IMLOVAR_DESKTOP_EDITOR_GTK4 : IMLOVAR_DESKTOP_EDITOR_GTK3,
                       ibus_module);
  ASSERT_TRUE(editor.ready());
  ASSERT_TRUE(wait_until_live(editor));
  ASSERT_TRUE(editor.focus("view"));
  const std::vector<std::pair<std::string, std::string>> words = {
      {"шаҳар ", "şahar "}, {"чой ", "çoy "}, {"тошкент ", "toşkent "}, {"ўзбек ", "özbek "}};
  std::vector<double> latencies_ms;
  std::string expected;
  editor.ask("times");
  for (int i = 0; i < 100; ++i) {
    const auto& [typed, converted] = words[i % words.size()];
    ASSERT_TRUE(desk.type(typed));
    expected += converted;
    editor.wait_for("view", expected, 3s);
    std::this_thread::sleep_for(100ms);
    // "k<us>" of the Space, then "c<us>" of the replacement's text.
    std::istringstream times(editor.ask("times").substr(5));
    long long space = -1;
    std::string item;
    while (times >> item) {
      if (item[0] == 'k') space = std::stoll(item.substr(1));
      if (item[0] == 'c' && space >= 0) {
        latencies_ms.push_back(static_cast<double>(std::stoll(item.substr(1)) - space) / 1000.0);
        space = -1;
      }
    }
  }
  ASSERT_FALSE(latencies_ms.empty());
  std::sort(latencies_ms.begin(), latencies_ms.end());
  const auto at = [&](double q) {
    return latencies_ms[std::min(latencies_ms.size() - 1,
                                 static_cast<std::size_t>(q * static_cast<double>(latencies_ms.size())))];
  };
  std::cout << "[figure] " << desktop() << (gtk4 ? ", GTK 4" : ", GTK 3")
            << (ibus_module ? ", GTK's IBus module" : ", default path")
            << ": word end to replacement applied, "
            << latencies_ms.size() << " of 100 words replaced: p50 " << at(0.5) << " ms, p99 "
            << at(0.99) << " ms\n";
  EXPECT_EQ(editor.text("view"), expected);
}

INSTANTIATE_TEST_SUITE_P(Paths, OnTheDesktop,
                         ::testing::Values(Path{"gtk3", false}, Path{"gtk4", false},
                                           Path{"gtk3", true}, Path{"gtk4", true}),
                         name_of);

}  // namespace
}  // namespace imlovar::desktop
