// The login-item service: makes the program start when the user logs in.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace imlovar::shell::login_item {

// An error text, or nothing on success.
using Status = std::optional<std::string>;

class LoginItem {
 public:
  virtual ~LoginItem() = default;
  virtual Status enable() = 0;
  virtual Status disable() = 0;
  // Whether the login item is on, or an error text.
  virtual std::variant<bool, std::string> is_enabled() = 0;
};

// The canonical path of the running executable; nothing when it cannot be found.
std::optional<std::filesystem::path> current_executable();

// The platform's login item for `name` starting `executable`: an XDG autostart entry on Linux.
std::unique_ptr<LoginItem> make_login_item(std::string name, std::filesystem::path executable);

}  // namespace imlovar::shell::login_item
