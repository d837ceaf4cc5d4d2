#include "platform/factory.hpp"

#include "platform/unavailable.hpp"

// One line per backend compiled into the build.
#ifdef IMLOVAR_HAVE_MACOS
#include "platform/macos/platform.hpp"
#endif
#ifdef IMLOVAR_HAVE_X11
#include "platform/x11/platform.hpp"
#endif

namespace imlovar::platform {

std::unique_ptr<live::Platform> make_platform() {
#if defined(IMLOVAR_HAVE_MACOS)
  return macos::make_macos_platform();
#elif defined(IMLOVAR_HAVE_X11)
  return x11::make_x11_platform();
#else
  return make_unavailable_platform(std::nullopt);
#endif
}

}  // namespace imlovar::platform
