// The workspace questions through AppKit; kept thin, everything else is plain C++.
#include "platform/macos/workspace.hpp"

#import <AppKit/AppKit.h>

namespace imlovar::platform::macos {

// Both are called off the main thread too (the tap thread asks for the front application on
// every key), where no autorelease pool is in place: each call drains its own.

std::optional<std::string> frontmost_bundle_id() {
  @autoreleasepool {
    NSString* identifier = NSWorkspace.sharedWorkspace.frontmostApplication.bundleIdentifier;
    const char* utf8 = identifier.UTF8String;
    if (utf8 == nullptr) return std::nullopt;
    return std::string(utf8);
  }
}

bool open_url(const std::string& address) {
  @autoreleasepool {
    NSString* text = [NSString stringWithUTF8String:address.c_str()];
    if (text == nil) return false;
    NSURL* url = [NSURL URLWithString:text];
    if (url == nil) return false;
    return [NSWorkspace.sharedWorkspace openURL:url];
  }
}

}  // namespace imlovar::platform::macos
