// The C++ face of the login-item service (login.mm on a Mac; the simulator on Linux):
// SMAppService.mainAppService, which exists from macOS 13 on, and where the running executable is.
#pragma once

#include <optional>
#include <string>

#include "util/result.hpp"

namespace imlovar::shell::macos::native {

// SMAppServiceStatus.
enum class AppServiceStatus { NotRegistered, Enabled, RequiresApproval, NotFound };

// Whether SMAppService exists on this system.
bool app_service_available();
AppServiceStatus app_service_status();
// Each fails with the system's description of the error.
util::Status app_service_register();
util::Status app_service_unregister();

// The path of the running executable, as the loader knows it; nothing when it cannot be told.
std::optional<std::string> executable_path();

}  // namespace imlovar::shell::macos::native
