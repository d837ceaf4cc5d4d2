#include "platform/ibus/platform.hpp"

#include <ibus.h>
#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/ibus/engine_service.hpp"
#include "platform/ibus/event_poster.hpp"
#include "platform/ibus/gobject_ptr.hpp"
#include "platform/ibus/keyboard_source.hpp"
#include "platform/ibus/names.hpp"
#include "platform/ibus/system_queries.hpp"

namespace imlovar::platform::ibus {
namespace {

constexpr std::array<std::string_view, 1> BLOCKED_APP_IDS = {TERMINAL_APP_ID};

constexpr std::string_view PERMISSION_HINT =
    "Add the Imlovar input source in your desktop's keyboard settings and switch to it.";

class IbusPlatform final : public live::Platform {
 public:
  std::unique_ptr<live::KeyboardSource> make_keyboard_source() override {
    return std::make_unique<EngineKeyboardSource>(service_);
  }
  live::EventPoster& poster() override { return poster_; }
  live::SystemQueries& queries() override { return queries_; }
  std::span<const std::string_view> blocked_app_ids() const override { return BLOCKED_APP_IDS; }
  std::string_view permission_hint() const override { return PERMISSION_HINT; }
  std::optional<std::filesystem::path> config_directory() const override {
    return ibus::config_directory();
  }

 private:
  std::shared_ptr<EngineService> service_ = std::make_shared<EngineService>();
  EnginePoster poster_{service_};
  EngineQueries queries_{service_};
};

std::optional<std::filesystem::path> home_directory() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && *found->pw_dir != '\0') {
    return found->pw_dir;
  }
  return std::nullopt;
}

}  // namespace

bool ibus_session_available() {
  const gchar* address = ibus_get_address();
  if (address == nullptr) return false;
  GError* error = nullptr;
  GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
      address,
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  if (connection == nullptr) {
    g_error_free(error);
    return false;
  }
  g_dbus_connection_close_sync(connection, nullptr, nullptr);
  g_object_unref(connection);
  return true;
}

std::optional<std::filesystem::path> config_directory() {
  std::filesystem::path base;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME");
      xdg != nullptr && std::filesystem::path(xdg).is_absolute()) {
    base = xdg;
  } else if (auto home = home_directory()) {
    base = *home / ".config";
  } else {
    return std::nullopt;
  }
  return base / "uz.imlovar.desktop";
}

std::unique_ptr<live::Platform> make_ibus_platform() { return std::make_unique<IbusPlatform>(); }

}  // namespace imlovar::platform::ibus
