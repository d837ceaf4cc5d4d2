// The real live pipeline (live mode, the tap, word tasks, the transform bridge) on the IBus
// backend, against a private ibus-daemon: a test client types into its fields as a toolkit would,
// a stand-in page answers with the engine's spellings, and the fields' text is read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <future>
#include <string>
#include <vector>

#include "ibus_client.hpp"
#include "live/word_task.hpp"
#include "pipeline_app.hpp"
#include "platform/ibus/names.hpp"
#include "platform/ibus/platform.hpp"

namespace imlovar::platform::ibus {
namespace {

using namespace std::chrono_literals;
using testing::Field;
using testing::IbusClient;
using testing::Pipeline;
using testing::pump_for;
using testing::pump_until;

constexpr guint PLAIN = IBUS_CAP_PREEDIT_TEXT;
constexpr guint SURROUNDING = IBUS_CAP_PREEDIT_TEXT | IBUS_CAP_SURROUNDING_TEXT;

// A stand-in page that answers with the engine's spellings once `answer_now` is ready.
testing::PipelineApp::Answer answering_once(std::shared_future<void> answer_now) {
  return [answer_now](const std::string& word) {
    answer_now.wait();
    return std::optional<std::string>(testing::spelling_of(word));
  };
}

class PipelineTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(client_.connected()) << "no ibus-daemon at $IBUS_ADDRESS"; }

  // A field with the focus and our engine serving it; live transform on.
  Field& focused_field(Pipeline& pipeline, guint capabilities,
                       IBusInputPurpose purpose = IBUS_INPUT_PURPOSE_FREE_FORM,
                       const char* client = "imlovar-test") {
    fields_.push_back(client_.field(capabilities, testing::Counting::Chars, client));
    Field& field = *fields_.back();
    field.set_purpose(purpose);
    field.focus();
    EXPECT_TRUE(client_.set_global_engine(std::string(CYRILLIC_ENGINE).c_str()));
    // Live mode starts once our engine is the input source: the permission of this backend.
    EXPECT_TRUE(pump_until([&] { return pipeline.start_live(); }));
    return field;
  }

  // Types `text` and waits until the field shows `expected`.
  static bool types_into(Field& field, std::u32string_view text, const std::string& expected) {
    field.type(text);
    return pump_until([&] { return field.text() == expected; });
  }

  IbusClient client_;
  std::vector<std::unique_ptr<Field>> fields_;
};

TEST_F(PipelineTest, CyrillicAndOldLatinWordsAreRetypedInTheNewAlphabet) {
  Pipeline pipeline(make_ibus_platform());
  Field& field = focused_field(pipeline, SURROUNDING);
  EXPECT_TRUE(types_into(field, U"шаҳар ", "şahar ")) << field.text();
  EXPECT_TRUE(types_into(field, U"o'zbek.", "şahar özbek.")) << field.text();
  EXPECT_TRUE(types_into(field, U" Тошкент!", "şahar özbek. Toşkent!")) << field.text();
  // Each word erased through the surrounding text with its terminator, then one commit.
  EXPECT_EQ(field.edits(),
            (std::vector<std::string>{"delete -6 6", "commit şahar ", "delete -7 7",
                                      "commit özbek.", "delete -8 8", "commit Toşkent!"}));
}

TEST_F(PipelineTest, WordsTheEngineLeavesAloneAreNotTouched) {
  Pipeline pipeline(make_ibus_platform());
  Field& field = focused_field(pipeline, SURROUNDING);
  field.type(U"hello the kitob ");
  ASSERT_TRUE(pump_until([&] { return pipeline.app->requests() == 3; }));
  EXPECT_TRUE(types_into(field, U"shahar ", "hello the kitob şahar "));  // all answered by now
  EXPECT_EQ(field.edits(), (std::vector<std::string>{"delete -7 7", "commit şahar "}));
}

// IBus's Wayland bridge (KWin) passes no field purpose and drops deletions: nothing typed through
// it is read or edited, so a password there is never sent to the page nor changed.
TEST_F(PipelineTest, FieldsOfTheWaylandBridgeAreLeftAlone) {
  Pipeline pipeline(make_ibus_platform());
  Field& field = focused_field(pipeline, SURROUNDING, IBUS_INPUT_PURPOSE_FREE_FORM, "wayland");
  // Focused again with our engine in place, as the bridge's fields are: the daemon names the
  // client to the engine with the focus.
  field.blur();
  field.focus();
  pump_for(100ms);
  const auto keys = live::GENERATION.load();
  field.type(U"shahar шаҳар ");
  pump_for(300ms);
  EXPECT_EQ(field.text(), "shahar шаҳар ");
  EXPECT_TRUE(field.edits().empty());
  EXPECT_EQ(live::GENERATION.load(), keys);
  EXPECT_EQ(pipeline.app->requests(), 0u);
  field.blur();
  // Another client on the same pipeline converts as usual.
  Field& other = focused_field(pipeline, SURROUNDING);
  EXPECT_TRUE(types_into(other, U"shahar ", "şahar ")) << other.text();
}

TEST_F(PipelineTest, PasswordPinAndTerminalFieldsAreLeftAlone) {
  Pipeline pipeline(make_ibus_platform());
  for (const auto purpose :
       {IBUS_INPUT_PURPOSE_PASSWORD, IBUS_INPUT_PURPOSE_PIN, IBUS_INPUT_PURPOSE_TERMINAL}) {
    SCOPED_TRACE(purpose);
    Field& field = focused_field(pipeline, SURROUNDING, purpose);
    const auto keys = live::GENERATION.load();
    field.type(U"shahar шаҳар ");
    pump_for(300ms);
    EXPECT_EQ(field.text(), "shahar шаҳар ");
    EXPECT_TRUE(field.edits().empty());
    EXPECT_EQ(live::GENERATION.load(), keys);  // the guard kept the keys from the tap
    field.blur();
  }
  EXPECT_EQ(pipeline.app->requests(), 0u);
  // The same pipeline in an ordinary field.
  Field& field = focused_field(pipeline, SURROUNDING);
  EXPECT_TRUE(types_into(field, U"shahar ", "şahar "));
}

TEST_F(PipelineTest, AKeyTypedBeforeThePagesAnswerKeepsTheWordAsTyped) {
  std::promise<void> typed_on;
  auto answer_now = typed_on.get_future().share();
  Pipeline pipeline(make_ibus_platform(), answering_once(answer_now));
  Field& field = focused_field(pipeline, SURROUNDING);
  field.type(U"shahar ");
  ASSERT_TRUE(pump_until([&] { return pipeline.app->requests() == 1; }));
  field.type(U"k");
  typed_on.set_value();
  pump_for(300ms);
  EXPECT_EQ(field.text(), "shahar k");
  EXPECT_TRUE(field.edits().empty());
}

// Backspace right after a replacement brings the typed word back through the same edits; ended
// again unchanged, the word is kept as typed; continued, it is converted whole at its end.
// Also where the client reports its text only before keys and resets as the BackSpace erases,
// as GTK's IBus module and text widgets do.
TEST_F(PipelineTest, ABackspaceAfterAReplacementUndoesIt) {
  struct Client {
    guint capabilities;
    bool reports_before_keys;
  };
  for (const auto [capabilities, reports_before_keys] :
       {Client{SURROUNDING, false}, Client{PLAIN, false}, Client{SURROUNDING, true}}) {
    SCOPED_TRACE(::testing::Message() << capabilities << (reports_before_keys ? " gtk" : ""));
    Pipeline pipeline(make_ibus_platform());
    Field& field = focused_field(pipeline, capabilities);
    if (reports_before_keys) field.report_before_keys();
    ASSERT_TRUE(types_into(field, U"choy ", "çoy ")) << field.text();
    field.press(IBUS_KEY_BackSpace);
    EXPECT_TRUE(pump_until([&] { return field.text() == "choy"; })) << field.text();
    EXPECT_TRUE(types_into(field, U"xona ", "çoyxona ")) << field.text();
    EXPECT_TRUE(pipeline.app->live_mode().kept_words().words().empty());

    ASSERT_TRUE(types_into(field, U"shahar ", "çoyxona şahar ")) << field.text();
    field.press(IBUS_KEY_BackSpace);
    EXPECT_TRUE(pump_until([&] { return field.text() == "çoyxona shahar"; })) << field.text();
    EXPECT_TRUE(types_into(field, U" ", "çoyxona shahar ")) << field.text();
    EXPECT_TRUE(
        pump_until([&] { return pipeline.app->live_mode().kept_words().contains("Shahar"); }));
    field.blur();
  }
}

TEST_F(PipelineTest, AClientWithoutSurroundingTextGetsBackSpaces) {
  Pipeline pipeline(make_ibus_platform());
  Field& field = focused_field(pipeline, PLAIN);
  EXPECT_TRUE(types_into(field, U"шаҳар ", "şahar ")) << field.text();
  std::vector<std::string> expected;
  for (int i = 0; i < 6; ++i) {
    expected.push_back("forward " + std::to_string(IBUS_KEY_BackSpace) + " press");
    expected.push_back("forward " + std::to_string(IBUS_KEY_BackSpace) + " release");
  }
  expected.push_back("commit şahar ");
  EXPECT_EQ(field.edits(), expected);
}

// GTK's IBus module, by default, applies the keys our engine let through only once the toolkit's
// event queue gets to them: at full typing speed it is keys behind when the answer comes.
TEST_F(PipelineTest, AClientKeysBehindGetsTheWordReplacedOnceItHasCaughtUp) {
  Pipeline pipeline(make_ibus_platform());
  Field& field = focused_field(pipeline, SURROUNDING);
  field.set_text(U"Bu ");
  field.hold_keys();
  field.type(U"шаҳар ");
  ASSERT_TRUE(pump_until([&] { return pipeline.app->requests() == 1; }));
  pump_for(100ms);
  EXPECT_TRUE(field.edits().empty());
  field.release_keys();
  EXPECT_TRUE(pump_until([&] { return field.text() == "Bu şahar "; })) << field.text();
}

// GTK 4's IBus module reports its text only before keys (and once when asked): after a word's
// space it says nothing until the next key, unless the engine shows it a preedit. Its words are
// replaced, and undone, as anywhere else.
TEST_F(PipelineTest, AFieldOfGtk4sIbusModuleGetsItsWordsReplaced) {
  Pipeline pipeline(make_ibus_platform());
  Field& field =
      focused_field(pipeline, SURROUNDING, IBUS_INPUT_PURPOSE_FREE_FORM, "gtk4-im:pipeline");
  field.act_as_gtk4_module();
  EXPECT_TRUE(types_into(field, U"шаҳар ", "şahar ")) << field.text();
  EXPECT_TRUE(types_into(field, U"choy ", "şahar çoy ")) << field.text();
  field.press(IBUS_KEY_BackSpace);
  EXPECT_TRUE(pump_until([&] { return field.text() == "şahar choy"; })) << field.text();
}

// Text widgets delete their selection as a preedit starts: a field that shows one (an entry's
// inline completion after the word) is never prompted with a preedit, and its word stays as typed.
TEST_F(PipelineTest, AFieldShowingASelectionIsNeverShownAPreedit) {
  std::promise<void> completed;
  auto answer_now = completed.get_future().share();
  Pipeline pipeline(make_ibus_platform(), answering_once(answer_now));
  Field& field =
      focused_field(pipeline, SURROUNDING, IBUS_INPUT_PURPOSE_FREE_FORM, "gtk4-im:pipeline");
  field.act_as_gtk4_module();
  field.type(U"шаҳар ");
  field.complete_inline(U"маркази");
  completed.set_value();
  ASSERT_TRUE(pump_until([&] { return pipeline.app->requests() == 1; }));
  pump_for(500ms);  // longer than the replacement waits for the client
  EXPECT_EQ(field.preedits_shown(), 0);
  EXPECT_EQ(field.text(), "шаҳар маркази");
}

// A key forwarded to GTK 4's IBus module goes to its own input method, never to the widget, so
// the engine keeps nothing back there: Return goes straight through (the message goes out as
// typed, and nothing edits the emptied field afterwards), and a field that cannot be read gets
// no BackSpaces (the word would stay beside its replacement).
TEST_F(PipelineTest, WhereForwardedKeysAreLostNoneIsForwarded) {
  Pipeline pipeline(make_ibus_platform());
  Field& chat =
      focused_field(pipeline, SURROUNDING, IBUS_INPUT_PURPOSE_FREE_FORM, "gtk4-im:pipeline");
  chat.act_as_gtk4_module();
  chat.send_on_return();
  chat.type(U"раҳмат");
  EXPECT_FALSE(chat.press(IBUS_KEY_Return));  // applied at once
  pump_for(300ms);
  EXPECT_EQ(chat.edits(), std::vector<std::string>{"send раҳмат"});
  chat.blur();

  Field& unread = focused_field(pipeline, PLAIN, IBUS_INPUT_PURPOSE_FREE_FORM, "gtk4-im:pipeline");
  unread.act_as_gtk4_module();
  const auto asked = pipeline.app->requests();
  unread.type(U"шаҳар ");
  ASSERT_TRUE(pump_until([&] { return pipeline.app->requests() > asked; }));
  pump_for(300ms);
  EXPECT_TRUE(unread.edits().empty()) << ::testing::PrintToString(unread.edits());
  EXPECT_EQ(unread.text(), "шаҳар ");
}

std::string forwarded(guint keyval, const char* how) {
  return "forward " + std::to_string(keyval) + " " + how;
}

// Return, Enter and Tab end a word as a space does where the engine sees them first: the key is
// kept back, the word replaced, and then the same key goes on, once, as if it had come straight
// through (a chat box sends the converted word).
TEST_F(PipelineTest, AWordEndedByReturnEnterOrTabIsReplacedBeforeTheKeyActs) {
  struct Case {
    const char* name;
    guint keyval;
    guint state;
  };
  const Case cases[] = {
      {"Return", IBUS_KEY_Return, 0},
      {"Shift+Return", IBUS_KEY_Return, IBUS_SHIFT_MASK},
      {"Ctrl+Return", IBUS_KEY_Return, IBUS_CONTROL_MASK},
      {"keypad Enter", IBUS_KEY_KP_Enter, 0},
      {"Tab", IBUS_KEY_Tab, 0},
      {"Shift+Tab", IBUS_KEY_ISO_Left_Tab, IBUS_SHIFT_MASK},
  };
  for (const guint capabilities : {SURROUNDING, PLAIN}) {
    Pipeline pipeline(make_ibus_platform());
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (capabilities == PLAIN ? ", no surrounding text" : ""));
      Field& field = focused_field(pipeline, capabilities);
      field.send_on_return();
      field.type(U"раҳмат");
      EXPECT_TRUE(field.press(c.keyval, c.state));  // kept back
      const auto pressed = forwarded(c.keyval, "press");
      ASSERT_TRUE(pump_until([&] {
        return std::find(field.edits().begin(), field.edits().end(), pressed) !=
               field.edits().end();
      })) << field.text() << " after " << ::testing::PrintToString(field.edits());
      pump_for(100ms);  // nothing more is to come
      const auto& edits = field.edits();
      // The word's replacement, then the key, once. (Its release is forwarded after it when it
      // came while the key was held, and goes straight through otherwise.)
      const auto press_at = std::find(edits.begin(), edits.end(), pressed);
      EXPECT_EQ(std::count(edits.begin(), edits.end(), pressed), 1);
      EXPECT_NE(std::find(edits.begin(), press_at, std::string("commit rahmat")), press_at);
      if (c.keyval == IBUS_KEY_Return && c.state == 0) {
        EXPECT_EQ(*std::next(press_at), "send rahmat");
        EXPECT_EQ(field.text(), "");
      } else if (c.keyval != IBUS_KEY_Return) {
        EXPECT_EQ(field.text(), "rahmat");
      }
      field.blur();
    }
  }
}

TEST_F(PipelineTest, ReturnWithNoWordBeforeItGoesStraightThrough) {
  Pipeline pipeline(make_ibus_platform());
  Field& field = focused_field(pipeline, SURROUNDING);
  field.send_on_return();
  ASSERT_TRUE(types_into(field, U"choy ", "çoy "));
  const auto before = field.edits().size();
  EXPECT_FALSE(field.press(IBUS_KEY_Return));  // not kept back: applied at once
  EXPECT_EQ(field.edits().size(), before + 1);
  EXPECT_EQ(field.edits().back(), "send çoy ");
  // A word the page leaves alone: the key is let go without an edit.
  field.type(U"kitob");
  field.press(IBUS_KEY_Return);
  // Held or not, the key is applied once. (A held key's release is forwarded after it when it
  // came while the key was held, so "send" need not be the last edit.)
  ASSERT_TRUE(pump_until([&] {
    const auto& edits = field.edits();
    return std::find(edits.begin(), edits.end(), "send kitob") != edits.end();
  })) << ::testing::PrintToString(field.edits());
  EXPECT_EQ(std::count_if(field.edits().begin(), field.edits().end(),
                          [](const std::string& e) { return e.starts_with("commit"); }),
            1);
  pump_for(100ms);
  EXPECT_EQ(std::count(field.edits().begin(), field.edits().end(), "send kitob"), 1);
  EXPECT_EQ(field.text(), "");
}

// The key is never kept back for long: a page that has not answered finds the key gone on and
// the word sent as typed, and its late answer edits nothing.
TEST_F(PipelineTest, ASlowPageLetsTheHeldKeyGoAndLeavesTheWord) {
  std::promise<void> key_went_on;
  auto answer_now = key_went_on.get_future().share();
  Pipeline pipeline(make_ibus_platform(), answering_once(answer_now));
  Field& field = focused_field(pipeline, SURROUNDING);
  field.send_on_return();
  field.type(U"раҳмат");
  EXPECT_TRUE(field.press(IBUS_KEY_Return));
  // Let go by the engine's own limit while the page still says nothing.
  ASSERT_TRUE(pump_until([&] { return field.edits().size() == 3; }));
  key_went_on.set_value();
  ASSERT_TRUE(pump_until([&] { return pipeline.app->requests() == 1; }));
  pump_for(300ms);  // the late answer comes and is refused
  EXPECT_EQ(field.edits(), (std::vector<std::string>{forwarded(IBUS_KEY_Return, "press"),
                                                     "send раҳмат",
                                                     forwarded(IBUS_KEY_Return, "release")}));
}

// A key typed while Return is held lets Return go first, so keys reach the client in order,
// and the word is left as typed (the user typed on).
TEST_F(PipelineTest, AKeyTypedWhileReturnIsHeldLetsItGoFirst) {
  std::promise<void> typed_on;
  auto answer_now = typed_on.get_future().share();
  Pipeline pipeline(make_ibus_platform(), answering_once(answer_now));
  Field& field = focused_field(pipeline, PLAIN);
  field.type(U"раҳмат");
  EXPECT_TRUE(field.press(IBUS_KEY_Return));
  EXPECT_FALSE(field.press(IBUS_KEY_a));
  typed_on.set_value();
  ASSERT_TRUE(pump_until([&] { return field.edits().size() >= 2; }));
  pump_for(300ms);
  EXPECT_EQ(field.edits(), (std::vector<std::string>{forwarded(IBUS_KEY_Return, "press"),
                                                     forwarded(IBUS_KEY_Return, "release")}));
}

// How long Return is held: from its press to its arrival in the client, over 200 words answered
// by the stand-in page (the host's share; the real page adds its round trip). Figures only.
TEST_F(PipelineTest, ReturnHoldFigures) {
  Pipeline pipeline(make_ibus_platform());
  Field& field = focused_field(pipeline, SURROUNDING);
  field.send_on_return();
  const auto pressed = forwarded(IBUS_KEY_Return, "press");
  std::vector<double> held_ms;
  for (int i = 0; i < 200; ++i) {
    field.type(U"раҳмат");
    const auto start = std::chrono::steady_clock::now();
    const auto before = std::count(field.edits().begin(), field.edits().end(), pressed);
    field.press(IBUS_KEY_Return);
    ASSERT_TRUE(pump_until([&] {
      return std::count(field.edits().begin(), field.edits().end(), pressed) > before;
    }));
    held_ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  std::sort(held_ms.begin(), held_ms.end());
  const auto converted = std::count(field.edits().begin(), field.edits().end(), "send rahmat");
  std::printf("Return held: p50 %.2f ms, p99 %.2f ms, max %.2f ms; %ld of 200 words converted\n",
              held_ms[held_ms.size() / 2], held_ms[held_ms.size() * 99 / 100], held_ms.back(),
              static_cast<long>(converted));
}

}  // namespace
}  // namespace imlovar::platform::ibus
