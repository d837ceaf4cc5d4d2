// Owners for Core Foundation references: every object we create or retain is released once.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <type_traits>

#include "util/c_handle.hpp"

namespace imlovar::platform::macos {

// Owns one reference (the Create rule, or one we took with `retained`).
template <class Ref>
using CfPtr = util::UniqueCPtr<std::remove_pointer_t<Ref>, CFRelease>;

// Takes a reference of our own to an object we got under the Get rule.
template <class Ref>
CfPtr<Ref> retained(Ref object) {
  CFRetain(object);
  return CfPtr<Ref>(object);
}

}  // namespace imlovar::platform::macos
