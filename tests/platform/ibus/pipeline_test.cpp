// The real live pipeline (live mode, the tap, word tasks, the transform bridge) on the IBus
// backend, against a private ibus-daemon: a test client types into its fields as a toolkit would,
// a stand-in page answers with the engine's spellings, and the fields' text is read back.
#include <gtest/gtest.h>

#include <chrono>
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

class PipelineTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(client_.connected()) << "no ibus-daemon at $IBUS_ADDRESS"; }

  // A field with the focus and our engine serving it; live transform on.
  Field& focused_field(Pipeline& pipeline, guint capabilities,
                       IBusInputPurpose purpose = IBUS_INPUT_PURPOSE_FREE_FORM) {
    fields_.push_back(client_.field(capabilities));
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
  Pipeline pipeline(make_ibus_platform(), [answer_now](const std::string& word) {
    answer_now.wait();
    return std::optional<std::string>(testing::spelling_of(word));
  });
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
TEST_F(PipelineTest, ABackspaceAfterAReplacementUndoesIt) {
  for (const guint capabilities : {SURROUNDING, PLAIN}) {
    SCOPED_TRACE(capabilities);
    Pipeline pipeline(make_ibus_platform());
    Field& field = focused_field(pipeline, capabilities);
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

}  // namespace
}  // namespace imlovar::platform::ibus
