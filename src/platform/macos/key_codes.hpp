// The classifier's key numbers are the Mac's virtual key codes, so keys pass both ways unchanged:
// the keyboard source reports an event's key code as it is, and the poster posts the number it is
// given. Checked here against the system's own names.
#pragma once

#include <Carbon/Carbon.h>

#include <cstdint>

#include "live/platform.hpp"

namespace imlovar::platform::macos {

constexpr bool same_key(std::int64_t ours, std::int64_t virtual_key_code) {
  return ours == virtual_key_code;
}

static_assert(same_key(live::key::RETURN, kVK_Return));
static_assert(same_key(live::key::TAB, kVK_Tab));
static_assert(same_key(live::key::BACKSPACE, kVK_Delete));
static_assert(same_key(live::key::ESCAPE, kVK_Escape));
static_assert(same_key(live::key::KEYPAD_ENTER, kVK_ANSI_KeypadEnter));
static_assert(same_key(live::key::HOME, kVK_Home));
static_assert(same_key(live::key::PAGE_UP, kVK_PageUp));
static_assert(same_key(live::key::FORWARD_DELETE, kVK_ForwardDelete));
static_assert(same_key(live::key::F4, kVK_F4));
static_assert(same_key(live::key::END, kVK_End));
static_assert(same_key(live::key::F2, kVK_F2));
static_assert(same_key(live::key::PAGE_DOWN, kVK_PageDown));
static_assert(same_key(live::key::LEFT, kVK_LeftArrow));
static_assert(same_key(live::key::RIGHT, kVK_RightArrow));
static_assert(same_key(live::key::DOWN, kVK_DownArrow));
static_assert(same_key(live::key::UP, kVK_UpArrow));

}  // namespace imlovar::platform::macos
