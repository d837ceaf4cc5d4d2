#include "platform/ibus/system_queries.hpp"

#include <glib.h>

#include <chrono>
#include <cstring>
#include <utility>

#include "platform/ibus/input_sources.hpp"
#include "platform/ibus/names.hpp"
#include "util/gobject.hpp"

namespace imlovar::platform::ibus {
namespace {

constexpr std::chrono::seconds SETTLE_WAIT{3};

bool desktop_is_gnome() {
  const gchar* desktops = g_getenv("XDG_CURRENT_DESKTOP");
  if (desktops == nullptr) return false;
  const util::UniqueCPtr<gchar*, g_strfreev> names(g_strsplit(desktops, ":", -1));
  for (gchar** name = names.get(); *name != nullptr; ++name) {
    if (g_ascii_strcasecmp(*name, "GNOME") == 0) return true;
  }
  return false;
}

}  // namespace

EngineQueries::EngineQueries(std::shared_ptr<EngineService> service,
                             std::shared_ptr<const DaemonControl> daemon)
    : service_(std::move(service)), daemon_(std::move(daemon)) {}

bool EngineQueries::daemon_lacks_our_engines() const {
  return daemon_ && daemon_->knows_our_engines() == false;
}

bool EngineQueries::secure_input_enabled() {
  return service_->secure_field() || focus_tracker_.password_focused();
}

std::optional<std::string> EngineQueries::frontmost_app_id() {
  if (service_->terminal_field()) return std::string(TERMINAL_APP_ID);
  return std::nullopt;
}

std::optional<std::uint64_t> EngineQueries::focus_token() {
  return (focus_tracker_.focus_moves() << 32) + service_->status().field;
}

bool EngineQueries::accessibility_trusted() {
  // Our engines are registered, and the user has chosen them: they are the input source now, or
  // in the desktop's list of input sources (a later switch to them needs no new turn-on).
  if (!service_->wait_settled(SETTLE_WAIT)) return false;
  const auto status = service_->status();
  // An engine in use is one the daemon knows; a configured one may be unknown to it yet.
  return status.registered &&
         (status.active || (imlovar_input_source_configured() && !daemon_lacks_our_engines()));
}

void EngineQueries::open_accessibility_settings() {
  if (!daemon_lacks_our_engines()) open_keyboard_settings();
}

bool open_keyboard_settings() {
  if (!desktop_is_gnome()) return false;
  const util::GCharPtr program(g_find_program_in_path("gnome-control-center"));
  if (!program) return false;
  gchar* argv[] = {program.get(), const_cast<gchar*>("keyboard"), nullptr};
  // Without G_SPAWN_DO_NOT_REAP_CHILD GLib reaps the child itself.
  return g_spawn_async(nullptr, argv, nullptr, G_SPAWN_STDOUT_TO_DEV_NULL, nullptr, nullptr,
                       nullptr, nullptr) != FALSE;
}

}  // namespace imlovar::platform::ibus
