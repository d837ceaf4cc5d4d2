#include "platform/ibus/daemon_control.hpp"

#include <gio/gio.h>
#include <ibus.h>

#include <fstream>
#include <string_view>
#include <utility>

#include "platform/ibus/names.hpp"
#include "util/gobject.hpp"

namespace imlovar::platform::ibus {
namespace {

constexpr const char* IBUS_NAME = "org.freedesktop.IBus";
constexpr const char* IBUS_PATH = "/org/freedesktop/IBus";
constexpr const char* IBUS_INTERFACE = "org.freedesktop.IBus";
constexpr int CALL_TIMEOUT_MS = 3000;

util::GObjectPtr<GDBusConnection> connect_to(const std::string& address) {
  if (address.empty()) return {};
  return util::GObjectPtr<GDBusConnection>::adopt(g_dbus_connection_new_for_address_sync(
      address.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, nullptr));
}

// The engine's name in one serialised IBusEngineDesc: ("IBusEngineDesc", {}, name, ...).
std::string engine_name(GVariant* boxed) {
  const util::GVariantPtr desc(g_variant_get_variant(boxed));
  if (!g_variant_is_container(desc.get()) || g_variant_n_children(desc.get()) < 3) return {};
  const util::GVariantPtr name(g_variant_get_child_value(desc.get(), 2));
  if (!g_variant_is_of_type(name.get(), G_VARIANT_TYPE_STRING)) return {};
  return g_variant_get_string(name.get(), nullptr);
}

}  // namespace

DaemonControl::DaemonControl(std::string address, std::string address_file)
    : address_(std::move(address)), address_file_(std::move(address_file)) {}

DaemonControl DaemonControl::for_session() {
  const gchar* fixed = g_getenv("IBUS_ADDRESS");
  const gchar* file = ibus_get_socket_path();  // libibus's own, not to be freed
  return DaemonControl(fixed != nullptr ? fixed : "", file != nullptr ? file : "");
}

std::string DaemonControl::current_address() const {
  if (!address_.empty()) return address_;
  std::ifstream file(address_file_);
  constexpr std::string_view KEY = "IBUS_ADDRESS=";
  for (std::string line; std::getline(file, line);) {
    if (line.starts_with(KEY)) return line.substr(KEY.size());
  }
  return {};
}

std::optional<bool> DaemonControl::knows_our_engines() const {
  const auto connection = connect_to(current_address());
  if (!connection) return std::nullopt;
  GVariantBuilder names;
  g_variant_builder_init(&names, G_VARIANT_TYPE_STRING_ARRAY);
  for (const auto name : ENGINE_NAMES) {
    g_variant_builder_add(&names, "s", std::string(name).c_str());
  }
  const util::GVariantPtr reply(g_dbus_connection_call_sync(
      connection.get(), IBUS_NAME, IBUS_PATH, IBUS_INTERFACE, "GetEnginesByNames",
      g_variant_new("(as)", &names), G_VARIANT_TYPE("(av)"), G_DBUS_CALL_FLAGS_NONE,
      CALL_TIMEOUT_MS, nullptr, nullptr));
  g_dbus_connection_close_sync(connection.get(), nullptr, nullptr);
  if (!reply) return std::nullopt;
  // Names the daemon does not know are left out of its answer.
  const util::GVariantPtr engines(g_variant_get_child_value(reply.get(), 0));
  std::size_t known = 0;
  for (const auto name : ENGINE_NAMES) {
    for (gsize i = 0; i < g_variant_n_children(engines.get()); ++i) {
      const util::GVariantPtr boxed(g_variant_get_child_value(engines.get(), i));
      if (engine_name(boxed.get()) == name) {
        ++known;
        break;
      }
    }
  }
  return known == ENGINE_NAMES.size();
}

bool DaemonControl::restart() const {
  const auto connection = connect_to(current_address());
  if (!connection) return false;
  // The daemon answers before it goes; the answer may also be lost with the connection.
  GError* raw = nullptr;
  const util::GVariantPtr reply(g_dbus_connection_call_sync(
      connection.get(), IBUS_NAME, IBUS_PATH, IBUS_INTERFACE, "Exit", g_variant_new("(b)", TRUE),
      nullptr, G_DBUS_CALL_FLAGS_NONE, CALL_TIMEOUT_MS, nullptr, &raw));
  const util::GErrorPtr error(raw);
  g_dbus_connection_close_sync(connection.get(), nullptr, nullptr);
  return reply || (error && g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CLOSED));
}

}  // namespace imlovar::platform::ibus
