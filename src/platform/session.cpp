#include "platform/session.hpp"

#include <cstdlib>
#include <string_view>

namespace imlovar::platform {

Backend choose_backend(const Session& session) {
  if (!session.ibus_reachable) return Backend::X11;
  return session.wayland || session.imlovar_input_source ? Backend::IBus : Backend::X11;
}

bool wayland_session() {
  const char* display = std::getenv("WAYLAND_DISPLAY");
  const char* type = std::getenv("XDG_SESSION_TYPE");
  return (display != nullptr && *display != '\0') ||
         (type != nullptr && std::string_view(type) == "wayland");
}

}  // namespace imlovar::platform
