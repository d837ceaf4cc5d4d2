// Stand-in for <Foundation/Foundation.h>: the few Objective-C classes and methods Imlovar's thin
// Objective-C++ files use, declared from Apple's public documentation so that those files can be
// syntax-checked with clang (-fobjc-arc) on Linux. Not Apple's header; nothing here is copied.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#ifdef __OBJC__

#if defined(__arm64__) || defined(__aarch64__)
typedef bool BOOL;
#else
typedef signed char BOOL;
#endif

#define nil nullptr

#pragma clang assume_nonnull begin

__attribute__((objc_root_class))
@interface NSObject
+ (instancetype)new;
- (instancetype)init;
@end

@interface NSString : NSObject
+ (nullable instancetype)stringWithUTF8String:(const char*)nullTerminatedCString;
@property(nullable, readonly) const char* UTF8String __attribute__((objc_returns_inner_pointer));
@end

@interface NSURL : NSObject
+ (nullable instancetype)URLWithString:(NSString*)URLString;
@end

#pragma clang assume_nonnull end

#endif  // __OBJC__
