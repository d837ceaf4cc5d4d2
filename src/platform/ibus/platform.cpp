#include "platform/ibus/platform.hpp"

#include <ibus.h>

#include <array>

#include "platform/ibus/engine_service.hpp"
#include "platform/ibus/event_poster.hpp"
#include "platform/ibus/keyboard_source.hpp"
#include "platform/ibus/names.hpp"
#include "platform/ibus/system_queries.hpp"
#include "platform/linux/xdg.hpp"
#include "util/gobject.hpp"

namespace imlovar::platform::ibus {
namespace {

constexpr std::array<std::string_view, 1> BLOCKED_APP_IDS = {TERMINAL_APP_ID};

class IbusPlatform final : public live::Platform {
 public:
  std::unique_ptr<live::KeyboardSource> make_keyboard_source() override {
    queries_.follow_focus();
    return std::make_unique<EngineKeyboardSource>(service_);
  }
  live::EventPoster& poster() override { return poster_; }
  live::SystemQueries& queries() override { return queries_; }
  std::span<const std::string_view> blocked_app_ids() const override { return BLOCKED_APP_IDS; }
  std::string_view permission_hint() const override { return PERMISSION_HINT; }
  std::optional<std::filesystem::path> config_directory() const override {
    return linux::xdg_config_directory();
  }

 private:
  std::shared_ptr<EngineService> service_ = std::make_shared<EngineService>();
  EnginePoster poster_{service_};
  EngineQueries queries_{service_};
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
