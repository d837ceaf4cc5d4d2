// Stand-in for <ServiceManagement/ServiceManagement.h>: SMAppService (macOS 13 and later), the
// application itself as a login item, declared from Apple's public documentation for the syntax
// check on Linux. Not Apple's header; nothing here is copied.
#pragma once

#include <Foundation/Foundation.h>

#ifdef __OBJC__

#pragma clang assume_nonnull begin

typedef enum SMAppServiceStatus : NSInteger {
  SMAppServiceStatusNotRegistered = 0,
  SMAppServiceStatusEnabled = 1,
  SMAppServiceStatusRequiresApproval = 2,
  SMAppServiceStatusNotFound = 3,
} SMAppServiceStatus;

__attribute__((availability(macos, introduced = 13.0)))
@interface SMAppService : NSObject
@property(class, readonly) SMAppService* mainAppService;
@property(readonly) SMAppServiceStatus status;
- (BOOL)registerAndReturnError:(NSError* _Nullable* _Nullable)error;
- (BOOL)unregisterAndReturnError:(NSError* _Nullable* _Nullable)error;
@end

#pragma clang assume_nonnull end

#endif  // __OBJC__
