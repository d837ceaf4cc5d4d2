#include "platform/ibus/platform.hpp"

#include <ibus.h>

#include <array>
#include <functional>
#include <string>
#include <utility>

#include "platform/ibus/daemon_control.hpp"
#include "platform/ibus/engine_service.hpp"
#include "platform/ibus/event_poster.hpp"
#include "platform/ibus/keyboard_source.hpp"
#include "platform/ibus/names.hpp"
#include "platform/ibus/system_queries.hpp"
#include "platform/linux/xdg.hpp"
#include "util/gobject.hpp"
#include "util/user_texts.hpp"

namespace imlovar::platform::ibus {
namespace {

constexpr std::array<std::string_view, 1> BLOCKED_APP_IDS = {TERMINAL_APP_ID};

// How often the main loop looks whether the engine service's state changed: it is published for
// other threads to read, so a look is a lock and a copy (and, only while the daemon does not know
// our engines, one question to it).
constexpr guint TRUST_LOOK_SECONDS = 1;

class IbusPlatform final : public live::Platform {
 public:
  ~IbusPlatform() override { stop_watching(); }

  std::unique_ptr<live::KeyboardSource> make_keyboard_source() override {
    queries_.follow_focus();
    return std::make_unique<EngineKeyboardSource>(service_);
  }
  live::EventPoster& poster() override { return poster_; }
  live::SystemQueries& queries() override { return queries_; }
  std::span<const std::string_view> blocked_app_ids() const override { return BLOCKED_APP_IDS; }
  std::string permission_hint() override {
    return std::string(daemon_stale() ? util::texts::INPUT_SERVICE_STALE_HINT : PERMISSION_HINT);
  }
  std::string setup_step_label() override {
    return daemon_stale() ? std::string(util::texts::RESTART_INPUT_SERVICE) : std::string();
  }
  // Restarting the daemon drops what other input methods hold (a word being composed): only
  // ever on the user's click, and only while the daemon does not know our engines.
  bool run_setup_step() override { return daemon_stale() && daemon_->restart(); }
  void watch_trust(std::function<void()> changed) override {
    stop_watching();
    trust_changed_ = std::move(changed);
    last_status_ = service_->status();
    stale_ = daemon_stale();
    watch_ = g_timeout_add_seconds(TRUST_LOOK_SECONDS, &IbusPlatform::look, this);
  }
  std::optional<std::filesystem::path> config_directory() const override {
    return linux::xdg_config_directory();
  }

 private:
  bool daemon_stale() const { return daemon_->knows_our_engines() == false; }

  void stop_watching() {
    if (watch_ != 0) g_source_remove(watch_);
    watch_ = 0;
  }

  static gboolean look(gpointer data) {
    auto* self = static_cast<IbusPlatform*>(data);
    const auto now = self->service_->status();
    const auto& before = self->last_status_;
    const bool changed = now.connected != before.connected ||
                         now.registered != before.registered || now.active != before.active;
    self->last_status_ = now;
    // A daemon that did not know our engines is asked again until it does (it restarted; while
    // it is away it counts as not knowing them yet): a quick restart may leave the service's
    // state as it was.
    const bool was_stale = self->stale_;
    if (was_stale) self->stale_ = self->daemon_->knows_our_engines() != true;
    if ((changed || was_stale != self->stale_) && self->trust_changed_) self->trust_changed_();
    return G_SOURCE_CONTINUE;
  }

  // Made before the service, whose thread starts libibus.
  std::shared_ptr<const DaemonControl> daemon_ =
      std::make_shared<const DaemonControl>(DaemonControl::for_session());
  std::shared_ptr<EngineService> service_ = std::make_shared<EngineService>();
  EnginePoster poster_{service_};
  EngineQueries queries_{service_, daemon_};
  std::function<void()> trust_changed_;
  EngineService::Status last_status_;
  bool stale_ = false;
  guint watch_ = 0;
};

}  // namespace

bool ibus_session_available() {
  const gchar* address = ibus_get_address();
  if (address == nullptr) return false;
  const auto connection =
      util::GObjectPtr<GDBusConnection>::adopt(g_dbus_connection_new_for_address_sync(
          address,
          static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                            G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
          nullptr, nullptr, nullptr));
  if (!connection) return false;
  g_dbus_connection_close_sync(connection.get(), nullptr, nullptr);
  return true;
}

std::unique_ptr<live::Platform> make_ibus_platform() { return std::make_unique<IbusPlatform>(); }

}  // namespace imlovar::platform::ibus
