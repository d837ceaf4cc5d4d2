// The login-item service's ServiceManagement calls, and the path of the running executable.
#include "shell/macos/native/login.hpp"

#import <Foundation/Foundation.h>
#import <ServiceManagement/ServiceManagement.h>

namespace imlovar::shell::macos::native {
namespace {

std::string describe(NSError* error) {
  const char* text = error.localizedDescription.UTF8String;
  return text != nullptr ? text : "the login item service failed";
}

}  // namespace

bool app_service_available() {
  if (@available(macOS 13.0, *)) return true;
  return false;
}

AppServiceStatus app_service_status() {
  if (@available(macOS 13.0, *)) {
    switch (SMAppService.mainAppService.status) {
      case SMAppServiceStatusNotRegistered:
        return AppServiceStatus::NotRegistered;
      case SMAppServiceStatusEnabled:
        return AppServiceStatus::Enabled;
      case SMAppServiceStatusRequiresApproval:
        return AppServiceStatus::RequiresApproval;
      case SMAppServiceStatusNotFound:
        return AppServiceStatus::NotFound;
    }
  }
  return AppServiceStatus::NotFound;
}

util::Status app_service_register() {
  if (@available(macOS 13.0, *)) {
    @autoreleasepool {
      NSError* error = nil;
      if ([SMAppService.mainAppService registerAndReturnError:&error]) return {};
      return util::Error{describe(error)};
    }
  }
  return util::Error{"the login item service needs macOS 13"};
}

util::Status app_service_unregister() {
  if (@available(macOS 13.0, *)) {
    @autoreleasepool {
      NSError* error = nil;
      if ([SMAppService.mainAppService unregisterAndReturnError:&error]) return {};
      return util::Error{describe(error)};
    }
  }
  return util::Error{"the login item service needs macOS 13"};
}

std::optional<std::string> executable_path() {
  @autoreleasepool {
    const char* path = NSBundle.mainBundle.executablePath.UTF8String;
    if (path == nullptr) return std::nullopt;
    return std::string(path);
  }
}

}  // namespace imlovar::shell::macos::native
