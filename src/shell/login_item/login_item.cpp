#include "shell/login_item/login_item.hpp"

#include <system_error>

#include "shell/login_item/autostart.hpp"
#include "shell/login_item/launch_agent.hpp"

namespace imlovar::shell::login_item {

std::optional<std::filesystem::path> current_executable() {
#if defined(__linux__)
  std::error_code error;
  auto path = std::filesystem::canonical("/proc/self/exe", error);
  if (error) return std::nullopt;
  return path;
#else
  return std::nullopt;
#endif
}

std::unique_ptr<LoginItem> make_login_item(std::string name, std::filesystem::path executable) {
#if defined(__APPLE__)
  return std::make_unique<LaunchAgent>(std::move(name), std::move(executable));
#else
  return std::make_unique<AutostartEntry>(std::move(name), std::move(executable));
#endif
}

}  // namespace imlovar::shell::login_item
