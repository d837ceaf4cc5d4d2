#include "shell/macos/login_item.hpp"

#include <system_error>

#include "shell/login_item/launch_agent.hpp"

namespace imlovar::shell {
namespace macos {

util::Result<bool> login_item_enabled(native::AppServiceStatus status) {
  switch (status) {
    case native::AppServiceStatus::Enabled:
    case native::AppServiceStatus::RequiresApproval:
      return true;
    case native::AppServiceStatus::NotRegistered:
      return false;
    case native::AppServiceStatus::NotFound:
      break;
  }
  return util::Error{"the login item service cannot find the application"};
}

util::Status AppServiceLoginItem::enable() {
  if (const auto on = is_enabled(); on && *on) return {};
  return native::app_service_register();
}

util::Status AppServiceLoginItem::disable() {
  if (native::app_service_status() == native::AppServiceStatus::NotRegistered) return {};
  return native::app_service_unregister();
}

util::Result<bool> AppServiceLoginItem::is_enabled() {
  return login_item_enabled(native::app_service_status());
}

}  // namespace macos

namespace login_item {

std::optional<std::filesystem::path> current_executable() {
  const auto path = macos::native::executable_path();
  if (!path) return std::nullopt;
  std::error_code error;
  auto canonical = std::filesystem::canonical(*path, error);
  if (error) return std::nullopt;
  return canonical;
}

// The service registers the application bundle itself; name and executable are for the launch
// agent.
std::unique_ptr<LoginItem> make_login_item(std::string name, std::filesystem::path executable) {
  if (macos::native::app_service_available()) {
    return std::make_unique<macos::AppServiceLoginItem>();
  }
  return std::make_unique<LaunchAgent>(std::move(name), std::move(executable));
}

}  // namespace login_item
}  // namespace imlovar::shell
