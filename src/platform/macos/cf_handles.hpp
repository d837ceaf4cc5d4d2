// RAII owners for Core Foundation references: every object we create or retain is released once.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <memory>
#include <type_traits>

namespace imlovar::platform::macos {

struct CfRelease {
  void operator()(const void* object) const { CFRelease(object); }
};

// Owns one reference (the Create rule, or one we took with `retained`).
template <class Ref>
using CfPtr = std::unique_ptr<std::remove_pointer_t<Ref>, CfRelease>;

// Takes a reference of our own to an object we got under the Get rule.
template <class Ref>
CfPtr<Ref> retained(Ref object) {
  CFRetain(object);
  return CfPtr<Ref>(object);
}

}  // namespace imlovar::platform::macos
