// The IBus backend against a real ibus-daemon (tests/support/with-ibus.sh starts one on a private
// bus, with our component file): a test client types into input contexts as a toolkit would, and
// records what our engine does to them.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <string>
#include <vector>

#include "ibus_client.hpp"
#include "platform/ibus/engine_service.hpp"
#include "platform/ibus/event_poster.hpp"
#include "platform/ibus/keyboard_source.hpp"
#include "platform/ibus/names.hpp"
#include "platform/ibus/platform.hpp"
#include "platform/ibus/system_queries.hpp"
#include "platform/linux/xdg.hpp"
#include "recording_sink.hpp"

namespace imlovar::platform::ibus {
namespace {

using namespace std::chrono_literals;
using testing::Counting;
using testing::Field;
using testing::IbusClient;
using testing::pump_for;
using testing::pump_until;
using testing::RecordedKey;
using testing::RunningSource;

constexpr auto HANG_GUARD = 20s;
constexpr guint PLAIN = IBUS_CAP_PREEDIT_TEXT;
constexpr guint SURROUNDING = IBUS_CAP_PREEDIT_TEXT | IBUS_CAP_SURROUNDING_TEXT;

std::vector<std::string> backspaces(int count) {
  std::vector<std::string> edits;
  for (int i = 0; i < count; ++i) {
    edits.push_back("forward " + std::to_string(IBUS_KEY_BackSpace) + " press");
    edits.push_back("forward " + std::to_string(IBUS_KEY_BackSpace) + " release");
  }
  return edits;
}

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(client_.connected()) << "no ibus-daemon at $IBUS_ADDRESS";
    running_ = std::make_unique<RunningSource>(source_);
    ASSERT_TRUE(running_->ready());
  }

  void TearDown() override {
    running_.reset();
    fields_.clear();
  }

  // Waits until the IBus thread has seen the focus move on from `field`.
  void wait_for_focus_change(std::uint64_t field) {
    ASSERT_TRUE(pump_until([&] { return service_->status().field != field; }));
  }

  // A new field with the focus, our Cyrillic engine serving it.
  Field& focused_field(guint capabilities,
                       IBusInputPurpose purpose = IBUS_INPUT_PURPOSE_FREE_FORM,
                       testing::Counting counting = testing::Counting::Chars) {
    fields_.push_back(client_.field(capabilities, counting));
    Field& field = *fields_.back();
    field.set_purpose(purpose);
    field.focus();
    EXPECT_TRUE(client_.set_global_engine(std::string(CYRILLIC_ENGINE).c_str()));
    EXPECT_TRUE(pump_until([this] { return service_->status().focused; }));
    return field;
  }

  // Replaces the last `erase` characters with `text` through a batch, as the replacer does,
  // from a worker thread while this one serves the client.
  bool replace(int erase, std::string_view text, const std::function<bool()>& still_current) {
    auto posting = std::async(std::launch::async, [&] {
      const auto batch = poster_.open();
      if (!batch) return false;
      for (int i = 0; i < erase; ++i) {
        if (!batch->add_key(live::key::BACKSPACE, true) ||
            !batch->add_key(live::key::BACKSPACE, false)) {
          return false;
        }
      }
      return batch->add_text(text) && batch->post(still_current);
    });
    EXPECT_TRUE(pump_until([&] { return posting.wait_for(0s) == std::future_status::ready; }));
    return posting.get();
  }

  bool replace(int erase, std::string_view text) {
    return replace(erase, text, [] { return true; });
  }

  // The same, left running while the test drives the client; `finish` serves the client until
  // it has ended.
  std::future<bool> start_replacing(int erase, std::string text) {
    return std::async(std::launch::async, [this, erase, text] {
      const auto batch = poster_.open();
      if (!batch) return false;
      for (int i = 0; i < erase; ++i) {
        batch->add_key(live::key::BACKSPACE, true);
        batch->add_key(live::key::BACKSPACE, false);
      }
      return batch->add_text(text) && batch->post([] { return true; });
    });
  }

  static bool finish(std::future<bool>& posting) {
    EXPECT_TRUE(pump_until([&] { return posting.wait_for(0s) == std::future_status::ready; }));
    return posting.get();
  }

  // Types a word and its space, replaces it and waits for the client to see the edits; proves
  // that an earlier refused batch left nothing behind, since its edits would come first.
  void expect_replacement_works(Field& field, guint capabilities_of_field) {
    const auto before = field.edits().size();
    field.type(U"uy ");
    ASSERT_TRUE(replace(3, "üy "));
    std::vector<std::string> expected;
    if ((capabilities_of_field & IBUS_CAP_SURROUNDING_TEXT) != 0) {
      expected = {"delete -3 3"};
    } else {
      expected = backspaces(3);
    }
    expected.push_back("commit üy ");
    ASSERT_TRUE(pump_until([&] { return field.edits().size() >= before + expected.size(); }));
    EXPECT_EQ(std::vector<std::string>(field.edits().begin() + static_cast<long>(before),
                                       field.edits().end()),
              expected);
  }

  IbusClient client_;
  std::shared_ptr<EngineService> service_ = std::make_shared<EngineService>();
  EngineKeyboardSource source_{service_};
  EnginePoster poster_{service_};
  EngineQueries queries_{service_};
  std::unique_ptr<RunningSource> running_;
  std::vector<std::unique_ptr<Field>> fields_;
};

TEST_F(EngineTest, KeysReachTheSinkWithNumbersTextAndModifiersAndAreNeverSwallowed) {
  Field& field = focused_field(SURROUNDING);
  struct Press {
    guint keyval;
    guint state;
  };
  const std::vector<Press> presses = {
      {IBUS_KEY_a, 0},
      {IBUS_KEY_Shift_L, 0},  // a modifier alone: not a key press of its own
      {IBUS_KEY_B, IBUS_SHIFT_MASK},
      {IBUS_KEY_Cyrillic_sha, 0},
      {IBUS_KEY_Cyrillic_SHA, IBUS_SHIFT_MASK},
      {IBUS_KEY_apostrophe, 0},
      {IBUS_KEY_space, 0},
      {IBUS_KEY_a, IBUS_CONTROL_MASK},
      {IBUS_KEY_x, IBUS_MOD1_MASK},
      {IBUS_KEY_y, IBUS_MOD4_MASK | IBUS_SUPER_MASK},
      {IBUS_KEY_BackSpace, 0},
      {IBUS_KEY_Return, 0},
      {IBUS_KEY_KP_Enter, 0},
      {IBUS_KEY_Tab, 0},
      {IBUS_KEY_Escape, 0},
      {IBUS_KEY_Left, 0},
      {IBUS_KEY_Up, 0},
      {IBUS_KEY_Prior, 0},
      {IBUS_KEY_Delete, 0},
      {IBUS_KEY_F2, 0},
      {IBUS_KEY_F5, 0},  // a key the classifier has no number for
  };
  for (const auto& press : presses) {
    EXPECT_FALSE(field.press(press.keyval, press.state)) << "keyval " << press.keyval;
  }
  ASSERT_TRUE(pump_until([&] { return running_->sink.count() >= presses.size() - 1; }));
  const auto keys = running_->sink.keys();
  ASSERT_EQ(keys.size(), presses.size() - 1);
  const std::vector<RecordedKey> characters = {
      {0, false, false, "a"}, {0, false, false, "B"}, {0, false, false, "ш"},
      {0, false, false, "Ш"}, {0, false, false, "'"}, {0, false, false, " "},
      {0, false, true, "a"},  {0, true, false, "x"},  {0, true, false, "y"},
  };
  EXPECT_EQ(std::vector<RecordedKey>(keys.begin(), keys.begin() + 9), characters);
  std::vector<std::int64_t> codes;
  for (auto it = keys.begin() + 9; it != keys.end(); ++it) codes.push_back(it->key_code);
  EXPECT_EQ(codes, (std::vector<std::int64_t>{51, 36, 76, 48, 53, 123, 126, 116, 117, 120, 0}));
  EXPECT_TRUE(field.edits().empty());
}

TEST_F(EngineTest, AWordIsReplacedThroughSurroundingTextThenOneCommit) {
  Field& field = focused_field(SURROUNDING);
  field.type(U"shahar ");
  ASSERT_TRUE(pump_until([&] { return running_->sink.count() == 7; }));
  ASSERT_TRUE(replace(7, "şahar "));
  ASSERT_TRUE(pump_until([&] { return field.edits().size() >= 2; }));
  EXPECT_EQ(field.edits(), (std::vector<std::string>{"delete -7 7", "commit şahar "}));
}

// GTK's IBus module applies the keys our engine let through only once the daemon's answer is
// back and the toolkit's event queue gets to them; our edit must wait for them to take hold.
TEST_F(EngineTest, AnEditWaitsUntilTheClientShowsTheWordTyped) {
  Field& field = focused_field(SURROUNDING);
  field.set_text(U"Bu ");
  field.hold_keys();
  field.type(U"shahar ");
  auto posting = start_replacing(7, "şahar ");
  pump_for(100ms);
  EXPECT_TRUE(field.edits().empty());  // the client still shows «Bu »
  field.release_keys();
  EXPECT_TRUE(finish(posting));
  ASSERT_TRUE(pump_until([&] { return field.edits().size() >= 2; }));
  EXPECT_EQ(field.edits(), (std::vector<std::string>{"delete -7 7", "commit şahar "}));
  EXPECT_EQ(field.text(), "Bu şahar ");
}

TEST_F(EngineTest, AClientThatNeverCatchesUpKeepsTheWordAsTyped) {
  Field& field = focused_field(SURROUNDING);
  field.hold_keys();
  field.type(U"shahar ");
  auto posting = start_replacing(7, "şahar ");
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(finish(posting));
  EXPECT_GE(std::chrono::steady_clock::now() - started, EngineService::CATCH_UP_LIMIT);
  field.release_keys();
  pump_for(100ms);
  EXPECT_TRUE(field.edits().empty());
  EXPECT_EQ(field.text(), "shahar ");
}

TEST_F(EngineTest, AKeyTypedWhileTheEditWaitsForTheClientCancelsIt) {
  Field& field = focused_field(SURROUNDING);
  field.hold_keys();
  field.type(U"shahar ");
  auto posting = start_replacing(7, "şahar ");
  pump_for(50ms);
  field.type(U"k");
  EXPECT_FALSE(finish(posting));
  field.release_keys();
  pump_for(100ms);
  EXPECT_TRUE(field.edits().empty());
  EXPECT_EQ(field.text(), "shahar k");
}

// The caret moved (a click) while the word was typed: its first part is somewhere else, and
// erasing the word's length here would eat other text.
TEST_F(EngineTest, AWordTypedAcrossAResetIsNotErased) {
  for (const guint capabilities : {SURROUNDING, PLAIN}) {
    Field& field = focused_field(capabilities);
    field.type(U"sha");
    field.reset();
    field.type(U"har ");
    EXPECT_FALSE(replace(7, "şahar ")) << capabilities;
    pump_for(100ms);
    EXPECT_TRUE(field.edits().empty());
    expect_replacement_works(field, capabilities);
    field.blur();
  }
}

TEST_F(EngineTest, AClientWithoutSurroundingTextGetsBackSpacesThenOneCommit) {
  Field& field = focused_field(PLAIN);
  field.type(U"шаҳар.");
  ASSERT_TRUE(replace(6, "şahar."));
  auto expected = backspaces(6);
  expected.push_back("commit şahar.");
  ASSERT_TRUE(pump_until([&] { return field.edits().size() >= expected.size(); }));
  EXPECT_EQ(field.edits(), expected);
  // Our own BackSpaces, should the client hand them back as keys, are not keys of the user.
  const auto typed = running_->sink.count();
  field.press(IBUS_KEY_BackSpace, IBUS_FORWARD_MASK);
  field.press(IBUS_KEY_a);
  ASSERT_TRUE(pump_until([&] { return running_->sink.count() > typed; }));
  EXPECT_EQ(running_->sink.keys().back().text, "a");
  EXPECT_EQ(running_->sink.count(), typed + 1);
}

// GNOME 43 passes on the Wayland protocol's byte counts as IBus's character counts: a deletion
// of a Cyrillic word would take twice its length. Its words are erased with BackSpace keys.
TEST_F(EngineTest, AClientCountingBytesGetsEveryWordRightEvenInFrontOfOtherText) {
  Field& field = focused_field(SURROUNDING, IBUS_INPUT_PURPOSE_FREE_FORM, Counting::Bytes);
  field.set_text(U"Bu ", U"уйлар");
  field.type(U"шаҳар ");
  ASSERT_TRUE(replace(6, "şahar "));
  ASSERT_TRUE(pump_until([&] { return field.text() == "Bu şahar уйлар"; })) << field.text();
  field.type(U"choy ");
  ASSERT_TRUE(replace(5, "çoy "));
  ASSERT_TRUE(pump_until([&] { return field.text() == "Bu şahar çoy уйлар"; }))
      << field.text();
  auto expected = backspaces(6);
  expected.push_back("commit şahar ");
  expected.push_back("delete -5 5");  // ASCII counts the same either way
  expected.push_back("commit çoy ");
  EXPECT_EQ(field.edits(), expected);
}

// Keys typed between the erase and the new text would land between them; they are held back
// and passed on after it.
TEST_F(EngineTest, KeysTypedWhileTheEraseIsOnItsWayComeAfterTheNewText) {
  Field& field = focused_field(SURROUNDING, IBUS_INPUT_PURPOSE_FREE_FORM, Counting::Bytes);
  field.type(U"уй ");
  ASSERT_TRUE(pump_until([&] { return running_->sink.count() == 3; }));
  field.hold_keys();
  auto posting = start_replacing(3, "uy ");
  ASSERT_TRUE(pump_until([&] { return field.edits().size() >= 6; }));  // the BackSpaces
  EXPECT_TRUE(field.type(U"k"));  // held back by the engine
  field.release_keys();
  EXPECT_TRUE(finish(posting));
  ASSERT_TRUE(pump_until([&] { return field.text() == "uy k"; })) << field.text();
  ASSERT_TRUE(pump_until([&] { return running_->sink.count() == 4; }));
  EXPECT_EQ(running_->sink.keys().back().text, "k");
}

// GTK's entries reset their input method on every BackSpace; an undo right after must still
// find the field as it was.
TEST_F(EngineTest, TheResetThatFollowsABackSpaceKeepsTheField) {
  Field& field = focused_field(SURROUNDING);
  field.type(U"uyx");
  field.press(IBUS_KEY_BackSpace);
  field.reset();
  field.type(U" ");
  ASSERT_TRUE(replace(3, "üy "));
  ASSERT_TRUE(pump_until([&] { return field.text() == "üy "; })) << field.text();
}

// A chat empties its field after sending, without a reset: the next word is replaced all the
// same.
TEST_F(EngineTest, AWordAfterTheApplicationEmptiedTheFieldIsReplaced) {
  Field& field = focused_field(SURROUNDING);
  field.type(U"salom ");
  ASSERT_TRUE(pump_until([&] { return running_->sink.count() == 6; }));
  field.set_text(U"");
  field.type(U"uy ");
  ASSERT_TRUE(replace(3, "üy "));
  ASSERT_TRUE(pump_until([&] { return field.text() == "üy "; })) << field.text();
  // The field stays the application's to change: once more, after a word of ours.
  field.set_text(U"");
  field.type(U"choy ");
  ASSERT_TRUE(replace(5, "çoy "));
  ASSERT_TRUE(pump_until([&] { return field.text() == "çoy "; })) << field.text();
  field.type(U"uy ");
  ASSERT_TRUE(replace(3, "üy "));
  ASSERT_TRUE(pump_until([&] { return field.text() == "çoy üy "; })) << field.text();
}

TEST_F(EngineTest, SecureAndTerminalFieldsAreReportedAndNeverEdited) {
  struct Case {
    IBusInputPurpose purpose;
    bool secure;
    std::optional<std::string> app_id;
  };
  const std::vector<Case> cases = {
      {IBUS_INPUT_PURPOSE_PASSWORD, true, std::nullopt},
      {IBUS_INPUT_PURPOSE_PIN, true, std::nullopt},
      {IBUS_INPUT_PURPOSE_TERMINAL, false, std::string(TERMINAL_APP_ID)},
      {IBUS_INPUT_PURPOSE_FREE_FORM, false, std::nullopt},
      {IBUS_INPUT_PURPOSE_EMAIL, false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.purpose);
    Field& field = focused_field(SURROUNDING, c.purpose);
    field.type(U"ab ");
    EXPECT_TRUE(pump_until([&] {
      return queries_.secure_input_enabled() == c.secure && queries_.frontmost_app_id() == c.app_id;
    }));
    const bool ordinary = !c.secure && !c.app_id;
    EXPECT_EQ(replace(3, "xy "), ordinary);
    if (ordinary) {
      ASSERT_TRUE(pump_until([&] { return field.edits().size() >= 2; }));
    } else {
      pump_for(200ms);
      EXPECT_TRUE(field.edits().empty());
      // The same field turned ordinary is edited, and only once.
      field.set_purpose(IBUS_INPUT_PURPOSE_FREE_FORM);
      expect_replacement_works(field, SURROUNDING);
    }
    field.blur();
  }
}

TEST_F(EngineTest, NothingIsPostedWhenTheWordIsNoLongerCurrent) {
  Field& field = focused_field(SURROUNDING);
  field.type(U"shahar ");
  bool asked = false;
  EXPECT_FALSE(replace(7, "şahar ", [&] {
    asked = true;
    return false;
  }));
  EXPECT_TRUE(asked);
  expect_replacement_works(field, SURROUNDING);
}

TEST_F(EngineTest, TypingOnBeforeTheAnswerCancelsTheReplacement) {
  Field& field = focused_field(SURROUNDING);
  field.type(U"shahar ");
  ASSERT_TRUE(pump_until([&] { return running_->sink.count() == 7; }));
  const auto at_word_end = running_->sink.count();
  field.type(U"k");  // already typed when the answer comes; counted before the batch is made
  EXPECT_FALSE(replace(7, "şahar ", [&] { return running_->sink.count() == at_word_end; }));
  expect_replacement_works(field, SURROUNDING);
}

TEST_F(EngineTest, ABatchWhoseFieldLostTheFocusPostsNothing) {
  Field& first = focused_field(SURROUNDING);
  first.type(U"shahar ");
  ASSERT_TRUE(pump_until([&] { return running_->sink.count() == 7; }));
  auto field = service_->status().field;
  first.blur();
  ASSERT_TRUE(pump_until([this] { return !service_->status().focused; }));
  EXPECT_FALSE(replace(7, "şahar "));

  // The focus moved on to another field without a key typed there: neither is edited.
  first.focus();
  first.type(U"shahar ");
  ASSERT_TRUE(pump_until([&] { return running_->sink.count() == 14; }));
  field = service_->status().field;
  fields_.push_back(client_.field(SURROUNDING));
  Field& second = *fields_.back();
  second.focus();
  wait_for_focus_change(field);
  EXPECT_FALSE(replace(7, "şahar "));
  pump_for(200ms);
  EXPECT_TRUE(first.edits().empty());
  EXPECT_TRUE(second.edits().empty());
  expect_replacement_works(second, SURROUNDING);
  EXPECT_TRUE(first.edits().empty());
}

TEST_F(EngineTest, CloseWithABatchWaitingForTheIbusThreadDoesNotDeadlock) {
  Field& field = focused_field(SURROUNDING);
  // The hook owns what it waits on: the IBus thread may still be leaving it as the test ends.
  auto key_held = std::make_shared<std::promise<void>>();
  auto held = key_held->get_future();
  std::promise<void> let_go;
  running_->sink.set_after_each([key_held, released = let_go.get_future().share(),
                                 done = false](const RecordedKey& key) mutable {
    if (key.text != "!" || done) return;
    done = true;
    key_held->set_value();
    released.wait();  // the IBus thread is busy with this key
  });
  field.type(U"uy");
  field.press_without_waiting(IBUS_KEY_exclam);  // its answer waits for the held IBus thread
  ASSERT_EQ(held.wait_for(HANG_GUARD), std::future_status::ready);

  auto posting = std::async(std::launch::async, [this] { return replace(4, "üy!"); });
  // The batch is queued behind the held key; closing must not wait for it.
  auto closing = std::async(std::launch::async, [this] { poster_.close(); });
  EXPECT_EQ(closing.wait_for(HANG_GUARD), std::future_status::ready);
  EXPECT_EQ(poster_.open(), nullptr);
  let_go.set_value();
  ASSERT_EQ(posting.wait_for(HANG_GUARD), std::future_status::ready);
  EXPECT_FALSE(posting.get());
  pump_for(200ms);
  EXPECT_TRUE(field.edits().empty());
}

// A Backspace after a replacement is in the same place only while the token holds.
TEST_F(EngineTest, TheFocusTokenHoldsWhileTypingAndChangesWithTheFocusOrAReset) {
  Field& first = focused_field(SURROUNDING);
  first.type(U"shahar ");
  ASSERT_TRUE(pump_until([&] { return running_->sink.count() == 7; }));  // and all before them
  const auto token = queries_.focus_token();
  ASSERT_TRUE(token.has_value());
  ASSERT_TRUE(replace(7, "şahar "));
  ASSERT_TRUE(pump_until([&] { return first.text() == "şahar "; }));
  first.type(U"uy");
  pump_for(100ms);
  EXPECT_EQ(queries_.focus_token(), token);

  fields_.push_back(client_.field(SURROUNDING));
  Field& second = *fields_.back();
  first.blur();
  second.focus();
  ASSERT_TRUE(pump_until([&] { return queries_.focus_token() != token; }));
  const auto in_second = queries_.focus_token();
  second.blur();
  first.focus();
  ASSERT_TRUE(pump_until([&] { return queries_.focus_token() != in_second; }));
  EXPECT_NE(queries_.focus_token(), token);  // back in the first field, yet not the same moment
  const auto back = queries_.focus_token();
  first.reset();  // the caret moved under the user's hand
  EXPECT_TRUE(pump_until([&] { return queries_.focus_token() != back; }));
}

TEST_F(EngineTest, TheEngineIsActiveOnlyWhileItIsTheDesktopsInputSource) {
  Field& field = focused_field(SURROUNDING);
  EXPECT_TRUE(queries_.accessibility_trusted());
  ASSERT_TRUE(client_.set_global_engine("xkb:us::eng"));
  EXPECT_TRUE(pump_until([this] { return !queries_.accessibility_trusted(); }));
  const auto typed = running_->sink.count();
  field.type(U"ab");
  pump_for(200ms);
  EXPECT_EQ(running_->sink.count(), typed);  // another engine serves the field now
  ASSERT_TRUE(client_.set_global_engine(std::string(LATIN_ENGINE).c_str()));
  EXPECT_TRUE(pump_until([this] { return queries_.accessibility_trusted(); }));
  expect_replacement_works(field, SURROUNDING);
}

// An input source the user added but is not using now is permission enough: switching to it
// later needs no new turn-on. (The platform_ibus run keeps GSettings in memory.)
TEST_F(EngineTest, AnImlovarInputSourceInTheUsersListIsPermissionWhileAnotherIsInUse) {
  GSettingsSchemaSource* schemas = g_settings_schema_source_get_default();
  const util::UniqueCPtr<GSettingsSchema, g_settings_schema_unref> schema(
      schemas ? g_settings_schema_source_lookup(schemas, "org.freedesktop.ibus.general", TRUE)
              : nullptr);
  if (!schema) GTEST_SKIP() << "IBus's settings schema is not installed";
  const auto settings =
      util::GObjectPtr<GSettings>::adopt(g_settings_new("org.freedesktop.ibus.general"));
  ASSERT_TRUE(client_.set_global_engine("xkb:us::eng"));
  for (const auto& [engines, trusted] :
       {std::pair{"['xkb:us::eng']", false}, std::pair{"['xkb:us::eng', 'imlovar-latin']", true}}) {
    g_settings_set_value(settings.get(), "preload-engines", g_variant_new_parsed(engines));
    EXPECT_TRUE(pump_until([&] { return queries_.accessibility_trusted() == trusted; })) << engines;
  }
  g_settings_reset(settings.get(), "preload-engines");
}

// Another process owns the component's name: it is the factory, and this one must not observe.
TEST(EngineWithoutTheName, DoesNotRunWhenAnotherProcessIsTheFactory) {
  IbusClient other;
  ASSERT_TRUE(other.connected());
  ASSERT_TRUE(other.own_name(std::string(COMPONENT_NAME).c_str()));
  const auto platform = make_ibus_platform();
  const auto source = platform->make_keyboard_source();
  RunningSource running(*source);
  EXPECT_FALSE(running.ready());
  EXPECT_EQ(running.stop_and_join(), live::KeyboardSource::RunResult::NoTap);
  EXPECT_FALSE(platform->queries().accessibility_trusted());
}

// Run with $IBUS_ADDRESS naming no daemon.
TEST(EngineWithoutDaemon, RefusesToRunOrPost) {
  EXPECT_FALSE(ibus_session_available());
  const auto platform = make_ibus_platform();
  const auto source = platform->make_keyboard_source();
  RunningSource running(*source);
  EXPECT_FALSE(running.ready());
  EXPECT_EQ(running.stop_and_join(), live::KeyboardSource::RunResult::NoTap);
  EXPECT_FALSE(platform->queries().accessibility_trusted());
  EXPECT_EQ(platform->poster().open(), nullptr);
  EXPECT_FALSE(platform->queries().secure_input_enabled());
  EXPECT_EQ(platform->queries().frontmost_app_id(), std::nullopt);
  const auto blocked = platform->blocked_app_ids();
  EXPECT_EQ(std::vector<std::string_view>(blocked.begin(), blocked.end()),
            std::vector<std::string_view>{TERMINAL_APP_ID});
  EXPECT_EQ(platform->permission_hint(), PERMISSION_HINT);
  EXPECT_EQ(platform->config_directory(), linux::xdg_config_directory());
}

TEST(EngineWithDaemon, TheSessionIsAvailable) { EXPECT_TRUE(ibus_session_available()); }

}  // namespace
}  // namespace imlovar::platform::ibus
