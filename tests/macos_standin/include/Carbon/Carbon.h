// Stand-in for <Carbon/Carbon.h>: the umbrella brings ApplicationServices, plus the HIToolbox
// names Imlovar uses: secure input, the virtual key codes of the layout-independent keys it
// classifies and of the panel shortcut's key, and the Carbon event calls of the hot keys. Our own
// declarations from Apple's public documentation; not Apple's header.
#pragma once

#include <ApplicationServices/ApplicationServices.h>

extern "C" {

// True while some process has secure keyboard entry on (a password field has the focus).
Boolean IsSecureEventInputEnabled(void);

// MacTypes.
typedef unsigned int UInt32;
typedef int SInt32;
typedef SInt32 OSStatus;
typedef UInt32 OSType;
typedef UInt32 OptionBits;
typedef unsigned long ByteCount;
typedef unsigned long ItemCount;

enum { noErr = 0 };

// Carbon events: the application's event target, handlers, and the hot keys.
typedef struct OpaqueEventTargetRef* EventTargetRef;
typedef struct OpaqueEventRef* EventRef;
typedef struct OpaqueEventHandlerRef* EventHandlerRef;
typedef struct OpaqueEventHandlerCallRef* EventHandlerCallRef;
typedef struct OpaqueEventHotKeyRef* EventHotKeyRef;
typedef UInt32 EventParamName;
typedef UInt32 EventParamType;

typedef OSStatus (*EventHandlerProcPtr)(EventHandlerCallRef inHandlerCallRef, EventRef inEvent,
                                        void* inUserData);
typedef EventHandlerProcPtr EventHandlerUPP;

struct EventTypeSpec {
  OSType eventClass;
  UInt32 eventKind;
};
typedef struct EventTypeSpec EventTypeSpec;

struct EventHotKeyID {
  OSType signature;
  UInt32 id;
};
typedef struct EventHotKeyID EventHotKeyID;

// Four-character codes, written as numbers: 'keyb', '----', 'hkid'.
enum { kEventClassKeyboard = 0x6B657962 };
enum { kEventHotKeyPressed = 5, kEventHotKeyReleased = 6 };
enum { kEventParamDirectObject = 0x2D2D2D2D };
enum { typeEventHotKeyID = 0x686B6964 };
enum { kEventHotKeyNoOptions = 0, kEventHotKeyExclusive = 1 << 0 };

enum {
  eventParameterNotFoundErr = -9870,
  eventNotHandledErr = -9874,
  eventHotKeyExistsErr = -9878,
  eventHotKeyInvalidErr = -9879,
};

// Modifier flags of a hot key (Events.h).
enum {
  cmdKey = 1 << 8,
  shiftKey = 1 << 9,
  optionKey = 1 << 11,
  controlKey = 1 << 12,
};

EventHandlerUPP NewEventHandlerUPP(EventHandlerProcPtr userRoutine);
void DisposeEventHandlerUPP(EventHandlerUPP userUPP);
EventTargetRef GetApplicationEventTarget(void);
OSStatus InstallEventHandler(EventTargetRef inTarget, EventHandlerUPP inHandler,
                             ItemCount inNumTypes, const EventTypeSpec* inList, void* inUserData,
                             EventHandlerRef* outRef);
OSStatus RemoveEventHandler(EventHandlerRef inHandlerRef);
OSStatus RegisterEventHotKey(UInt32 inHotKeyCode, UInt32 inHotKeyModifiers,
                             EventHotKeyID inHotKeyID, EventTargetRef inTarget,
                             OptionBits inOptions, EventHotKeyRef* outRef);
OSStatus UnregisterEventHotKey(EventHotKeyRef inHotKey);
OSStatus GetEventParameter(EventRef inEvent, EventParamName inName, EventParamType inDesiredType,
                           EventParamType* outActualType, ByteCount inBufferSize,
                           ByteCount* outActualSize, void* outData);
UInt32 GetEventKind(EventRef inEvent);
OSType GetEventClass(EventRef inEvent);

// Virtual key codes (an unnamed enumeration, as in HIToolbox).
enum {
  kVK_ANSI_A = 0x00,
  kVK_Return = 0x24,
  kVK_Tab = 0x30,
  kVK_Delete = 0x33,
  kVK_Escape = 0x35,
  kVK_ANSI_KeypadEnter = 0x4C,
  kVK_Home = 0x73,
  kVK_PageUp = 0x74,
  kVK_ForwardDelete = 0x75,
  kVK_F4 = 0x76,
  kVK_End = 0x77,
  kVK_F2 = 0x78,
  kVK_PageDown = 0x79,
  kVK_LeftArrow = 0x7B,
  kVK_RightArrow = 0x7C,
  kVK_DownArrow = 0x7D,
  kVK_UpArrow = 0x7E,
};

}  // extern "C"
