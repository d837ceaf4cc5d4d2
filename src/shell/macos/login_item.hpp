// The login item of the macOS shell: the application itself as a login item through
// SMAppService (macOS 13 on), a per-user launch agent property list where that service is missing.
#pragma once

#include "shell/login_item/login_item.hpp"
#include "shell/macos/native/login.hpp"

namespace imlovar::shell::macos {

// Whether a service status means the login item is on. Waiting for the user's approval (System
// Settings → General → Login Items) counts as on: it is registered, and a click turns it off.
util::Result<bool> login_item_enabled(native::AppServiceStatus status);

class AppServiceLoginItem final : public login_item::LoginItem {
 public:
  util::Status enable() override;
  util::Status disable() override;
  util::Result<bool> is_enabled() override;
};

}  // namespace imlovar::shell::macos
