// The login-item service: makes the program start when the user logs in.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "util/result.hpp"

namespace imlovar::shell::login_item {

class LoginItem {
 public:
  virtual ~LoginItem() = default;
  virtual util::Status enable() = 0;
  virtual util::Status disable() = 0;
  // Whether the login item is on.
  virtual util::Result<bool> is_enabled() = 0;
};

// The two below are defined by the shell backend linked into the build.

// The canonical path of the running executable; nothing when it cannot be found.
std::optional<std::filesystem::path> current_executable();

// The platform's login item for `name` starting `executable` (an XDG autostart entry with GTK,
// a launch agent on macOS).
std::unique_ptr<LoginItem> make_login_item(std::string name, std::filesystem::path executable);

}  // namespace imlovar::shell::login_item
