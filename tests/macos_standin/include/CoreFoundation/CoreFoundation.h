// Stand-in for <CoreFoundation/CoreFoundation.h>: our own declarations of the few Core
// Foundation types and calls Imlovar uses, written from Apple's public documentation so that the
// macOS backend builds and is tested on Linux (the simulator in ../../sim implements them). Types
// have Apple's documented widths for 64-bit macOS. Not Apple's header; nothing here is copied.
#pragma once

#ifndef __cplusplus
#error "the stand-in declarations are for C++ and Objective-C++ only"
#endif

#include <stdint.h>

extern "C" {

typedef unsigned char Boolean;
typedef long CFIndex;
typedef unsigned long CFHashCode;
typedef unsigned short UniChar;
typedef unsigned long UniCharCount;

typedef const void* CFTypeRef;
typedef const struct __CFAllocator* CFAllocatorRef;
typedef const struct __CFString* CFStringRef;
typedef struct __CFRunLoop* CFRunLoopRef;
typedef struct __CFRunLoopSource* CFRunLoopSourceRef;
typedef struct __CFMachPort* CFMachPortRef;
typedef CFStringRef CFRunLoopMode;
typedef const struct __CFArray* CFArrayRef;
typedef uint32_t CFStringEncoding;

extern const CFAllocatorRef kCFAllocatorDefault;
extern const CFRunLoopMode kCFRunLoopCommonModes;

CFTypeRef CFRetain(CFTypeRef cf);
void CFRelease(CFTypeRef cf);

enum CFStringBuiltInEncodings : CFStringEncoding { kCFStringEncodingUTF8 = 0x08000100 };

CFIndex CFArrayGetCount(CFArrayRef theArray);
// Under the Get rule: the array keeps the reference.
const void* CFArrayGetValueAtIndex(CFArrayRef theArray, CFIndex idx);

// The length in UTF-16 code units.
CFIndex CFStringGetLength(CFStringRef theString);
// False when the text does not fit `bufferSize` bytes with its terminating NUL.
Boolean CFStringGetCString(CFStringRef theString, char* buffer, CFIndex bufferSize,
                           CFStringEncoding encoding);

// The user's preferred languages, most wanted first, as CFString language tags ("uz-Latn-UZ");
// under the Create rule.
CFArrayRef CFLocaleCopyPreferredLanguages(void);

// A version 0 run-loop source: signalled by hand, performed by the run loop it is added to.
typedef struct {
  CFIndex version;
  void* info;
  const void* (*retain)(const void* info);
  void (*release)(const void* info);
  CFStringRef (*copyDescription)(const void* info);
  Boolean (*equal)(const void* info1, const void* info2);
  CFHashCode (*hash)(const void* info);
  void (*schedule)(void* info, CFRunLoopRef rl, CFRunLoopMode mode);
  void (*cancel)(void* info, CFRunLoopRef rl, CFRunLoopMode mode);
  void (*perform)(void* info);
} CFRunLoopSourceContext;

CFRunLoopRef CFRunLoopGetCurrent(void);
void CFRunLoopRun(void);
void CFRunLoopStop(CFRunLoopRef rl);
void CFRunLoopWakeUp(CFRunLoopRef rl);
void CFRunLoopAddSource(CFRunLoopRef rl, CFRunLoopSourceRef source, CFRunLoopMode mode);

CFRunLoopSourceRef CFRunLoopSourceCreate(CFAllocatorRef allocator, CFIndex order,
                                         CFRunLoopSourceContext* context);
void CFRunLoopSourceSignal(CFRunLoopSourceRef source);
void CFRunLoopSourceInvalidate(CFRunLoopSourceRef source);

CFRunLoopSourceRef CFMachPortCreateRunLoopSource(CFAllocatorRef allocator, CFMachPortRef port,
                                                 CFIndex order);
void CFMachPortInvalidate(CFMachPortRef port);

}  // extern "C"
