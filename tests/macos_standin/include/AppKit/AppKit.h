// Stand-in for <AppKit/AppKit.h>: the workspace classes Imlovar's Objective-C++ file uses,
// declared from Apple's public documentation for the syntax check on Linux. Not Apple's header.
#pragma once

#include <Foundation/Foundation.h>

#ifdef __OBJC__

#pragma clang assume_nonnull begin

@interface NSRunningApplication : NSObject
@property(nullable, readonly, copy) NSString* bundleIdentifier;
@end

@interface NSWorkspace : NSObject
@property(class, readonly, strong) NSWorkspace* sharedWorkspace;
@property(nullable, readonly, strong) NSRunningApplication* frontmostApplication;
- (BOOL)openURL:(NSURL*)url;
@end

#pragma clang assume_nonnull end

#endif  // __OBJC__
