#include <memory>

#include "live/platform.hpp"
#include "platform/x11/event_poster.hpp"
#include "platform/x11/keyboard_source.hpp"
#include "platform/x11/system_queries.hpp"

namespace imlovar::platform::x11 {
namespace {

class X11Platform final : public live::Platform {
 public:
  std::unique_ptr<live::KeyboardSource> make_keyboard_source() override {
    queries_.follow_focus();
    return std::make_unique<RecordKeyboardSource>(poster_.client_base().value_or(0), markers_);
  }
  live::EventPoster& poster() override { return poster_; }
  live::SystemQueries& queries() override { return queries_; }

 private:
  X11Queries queries_;
  // Shared by the poster and the keyboard source, so a burst waits for keys typed before it.
  std::shared_ptr<MarkerLine> markers_ = std::make_shared<MarkerLine>();
  XtestPoster poster_{markers_};
};

}  // namespace
}  // namespace imlovar::platform::x11

namespace imlovar::live {

std::unique_ptr<Platform> make_platform() { return std::make_unique<platform::x11::X11Platform>(); }

}  // namespace imlovar::live
