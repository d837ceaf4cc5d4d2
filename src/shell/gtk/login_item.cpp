// The login item of the GTK shell: an XDG autostart entry, starting the executable that
// /proc/self/exe names.
#include "shell/login_item/login_item.hpp"

#include <system_error>

#include "shell/login_item/autostart.hpp"

namespace imlovar::shell::login_item {

std::optional<std::filesystem::path> current_executable() {
  std::error_code error;
  auto path = std::filesystem::canonical("/proc/self/exe", error);
  if (error) return std::nullopt;
  return path;
}

std::unique_ptr<LoginItem> make_login_item(std::string name, std::filesystem::path executable) {
  return std::make_unique<AutostartEntry>(std::move(name), std::move(executable));
}

}  // namespace imlovar::shell::login_item
