// The IBus backend's password question where a session has an accessibility bus: clients that do
// not tell IBus their field's purpose are still covered by AT-SPI. Run under
// tests/support/with-x.sh --keep-at-bridge (the GTK test editor and the accessibility bus), with
// no IBus daemon: the content purpose says nothing here.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "platform/ibus/engine_service.hpp"
#include "platform/ibus/system_queries.hpp"
#include "support/editor.hpp"

namespace imlovar::platform::ibus {
namespace {

bool becomes(EngineQueries& queries, bool secure) {
  for (int i = 0; i < 250; ++i) {
    if (queries.secure_input_enabled() == secure) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

TEST(AtSpiPasswordFocus, MakesTheFocusedFieldSecureAndMovesTheFocusToken) {
  EngineQueries queries(std::make_shared<EngineService>());
  queries.follow_focus();
  for (int i = 0; i < 250 && !queries.focus_tracker().listening(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(queries.focus_tracker().listening()) << "no accessibility bus (--keep-at-bridge)";
  e2e::Editor editor;
  ASSERT_TRUE(editor.ready() && editor.activate() && editor.focus_text());
  EXPECT_TRUE(becomes(queries, false));
  const auto token = queries.focus_token();
  ASSERT_TRUE(editor.focus_password());
  EXPECT_TRUE(becomes(queries, true));
  EXPECT_NE(queries.focus_token(), token);
  ASSERT_TRUE(editor.focus_text());
  EXPECT_TRUE(becomes(queries, false));
}

}  // namespace
}  // namespace imlovar::platform::ibus
