// Which backend serves a session.
#include "platform/session.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace imlovar::platform {
namespace {

TEST(ChooseBackend, IBusUnderWaylandOrWhereTheUserChoseOurEngineElseX11) {
  struct Case {
    bool wayland, ibus_reachable, imlovar_input_source;
    Backend expected;
  };
  const Case cases[] = {
      {true, true, false, Backend::IBus},  // Wayland: the engine is the only way
      {true, true, true, Backend::IBus},
      {true, false, false, Backend::X11},  // no IBus: X11 clients through Xwayland at best
      {true, false, true, Backend::X11},
      {false, true, false, Backend::X11},  // X11 sees every key without the user's doing
      {false, true, true, Backend::IBus},  // the user picked our input source: it must work
      {false, false, true, Backend::X11},
      {false, false, false, Backend::X11},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(choose_backend({c.wayland, c.ibus_reachable, c.imlovar_input_source}), c.expected)
        << c.wayland << c.ibus_reachable << c.imlovar_input_source;
  }
}

class Env {
 public:
  Env(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value->c_str(), 1) : unsetenv(name);
  }
  ~Env() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(WaylandSession, FromTheDisplayOrTheSessionType) {
  struct Case {
    std::optional<std::string> display, type;
    bool wayland;
  };
  const Case cases[] = {
      {"wayland-0", std::nullopt, true}, {std::nullopt, "wayland", true},     {"", "x11", false},
      {std::nullopt, "x11", false},      {std::nullopt, std::nullopt, false}, {"", "tty", false},
  };
  for (const auto& c : cases) {
    Env display("WAYLAND_DISPLAY", c.display);
    Env type("XDG_SESSION_TYPE", c.type);
    EXPECT_EQ(wayland_session(), c.wayland)
        << c.display.value_or("-") << " " << c.type.value_or("-");
  }
}

}  // namespace
}  // namespace imlovar::platform
