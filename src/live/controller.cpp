#include "live/controller.hpp"

#include <utility>

#include "live/platform.hpp"
#include "live/settings.hpp"

namespace imlovar::live {

bool live_transform_enabled(LiveMode& live_mode) { return live_mode.is_enabled(); }

bool live_transform_remembered(LiveMode& live_mode) { return live_mode.choice_remembered(); }

bool set_live_transform(const AppHandle& app, bool on) {
  auto& live_mode = app->live_mode();
  bool result = false;
  if (on) {
    result = live_mode.is_enabled() || live_mode.start(app);
  } else {
    live_mode.stop();
  }
  live_mode.set_choice_remembered(save_enabled(*app, result));
  if (on && !result) {
    auto& queries = app->platform().queries();
    if (!queries.accessibility_trusted()) queries.open_accessibility_settings();
  }
  return result;
}

bool toggle_live_transform(const AppHandle& app) {
  return set_live_transform(app, !app->live_mode().is_enabled());
}

}  // namespace imlovar::live
