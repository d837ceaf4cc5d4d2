#include "platform/factory.hpp"

#include "platform/session.hpp"
#include "platform/unavailable.hpp"

// One line per backend compiled into the build.
#ifdef IMLOVAR_HAVE_MACOS
#include "platform/macos/platform.hpp"
#endif
#ifdef IMLOVAR_HAVE_X11
#include "platform/x11/platform.hpp"
#endif
#ifdef IMLOVAR_HAVE_IBUS
#include "platform/ibus/input_sources.hpp"
#include "platform/ibus/platform.hpp"
#endif

namespace imlovar::platform {
#ifndef IMLOVAR_HAVE_MACOS
namespace {

// What choose_backend needs to know, asked only as far as it matters (reaching the IBus daemon
// costs a connection).
Session this_session() {
  Session session;
#ifdef IMLOVAR_HAVE_IBUS
  session.wayland = wayland_session();
  session.imlovar_input_source = !session.wayland && ibus::imlovar_input_source_configured();
  if (session.wayland || session.imlovar_input_source) {
    session.ibus_reachable = ibus::ibus_session_available();
  }
#endif
  return session;
}

}  // namespace
#endif

std::unique_ptr<live::Platform> make_platform() {
#ifdef IMLOVAR_HAVE_MACOS
  // A Mac has one way to see keys.
  return macos::make_macos_platform();
#else
  const Backend backend = choose_backend(this_session());
#ifdef IMLOVAR_HAVE_IBUS
  if (backend == Backend::IBus) return ibus::make_ibus_platform();
#endif
#ifdef IMLOVAR_HAVE_X11
  if (backend == Backend::X11) return x11::make_x11_platform();
#endif
  (void)backend;
  return make_unavailable_platform(std::nullopt);
#endif
}

}  // namespace imlovar::platform
