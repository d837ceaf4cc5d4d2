#include "platform/linux/xdg.hpp"

#include "live/settings.hpp"
#include "util/home.hpp"

namespace imlovar::platform::linux {

std::optional<std::filesystem::path> xdg_config_directory() {
  const auto config = util::xdg_config_home();
  if (!config) return std::nullopt;
  return *config / live::APP_IDENTIFIER;
}

}  // namespace imlovar::platform::linux
