// Stand-in for <CoreGraphics/CoreGraphics.h>: our own declarations of the Quartz event calls
// Imlovar uses, written from Apple's public documentation (see ../../README.md for the values and
// how they were cross-checked). Not Apple's header; nothing here is copied.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

extern "C" {

typedef struct __CGEvent* CGEventRef;
typedef struct __CGEventSource* CGEventSourceRef;
typedef struct __CGEventTapProxy* CGEventTapProxy;
typedef uint16_t CGKeyCode;
typedef uint64_t CGEventMask;

enum CGEventType : uint32_t {
  kCGEventKeyDown = 10,
  kCGEventKeyUp = 11,
  kCGEventTapDisabledByTimeout = 0xFFFFFFFE,
  kCGEventTapDisabledByUserInput = 0xFFFFFFFF,
};

enum CGEventField : uint32_t {
  kCGKeyboardEventKeycode = 9,
  kCGEventSourceUserData = 42,
};

enum CGEventFlags : uint64_t {
  kCGEventFlagMaskControl = 0x00040000,
  kCGEventFlagMaskCommand = 0x00100000,
};

enum CGEventTapLocation : uint32_t {
  kCGHIDEventTap = 0,
};

enum CGEventTapPlacement : uint32_t {
  kCGHeadInsertEventTap = 0,
};

enum CGEventTapOptions : uint32_t {
  kCGEventTapOptionListenOnly = 0x00000001,
};

enum CGEventSourceStateID : int32_t {
  kCGEventSourceStateHIDSystemState = 1,
};

#define CGEventMaskBit(eventType) ((CGEventMask)1 << (eventType))

typedef CGEventRef (*CGEventTapCallBack)(CGEventTapProxy proxy, CGEventType type, CGEventRef event,
                                         void* userInfo);

CFMachPortRef CGEventTapCreate(CGEventTapLocation tap, CGEventTapPlacement place,
                               CGEventTapOptions options, CGEventMask eventsOfInterest,
                               CGEventTapCallBack callback, void* userInfo);
void CGEventTapEnable(CFMachPortRef tap, bool enable);

CGEventSourceRef CGEventSourceCreate(CGEventSourceStateID stateID);
CGEventRef CGEventCreateKeyboardEvent(CGEventSourceRef source, CGKeyCode virtualKey, bool keyDown);
void CGEventPost(CGEventTapLocation tap, CGEventRef event);

int64_t CGEventGetIntegerValueField(CGEventRef event, CGEventField field);
void CGEventSetIntegerValueField(CGEventRef event, CGEventField field, int64_t value);
CGEventFlags CGEventGetFlags(CGEventRef event);
void CGEventKeyboardGetUnicodeString(CGEventRef event, UniCharCount maxStringLength,
                                     UniCharCount* actualStringLength, UniChar* unicodeString);
void CGEventKeyboardSetUnicodeString(CGEventRef event, UniCharCount stringLength,
                                     const UniChar* unicodeString);

}  // extern "C"
