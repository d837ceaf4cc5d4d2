// Simulated Carbon hot keys: handlers on the application's event target, hot keys registered by
// this process, and those other programs hold. Main thread only, as Carbon events are.
#include <Carbon/Carbon.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "sim/shell_simulator.hpp"

struct OpaqueEventTargetRef {};
struct OpaqueEventRef {
  UInt32 kind = 0;
  EventHotKeyID id{};
};
struct OpaqueEventHandlerRef {
  EventTargetRef target = nullptr;
  EventHandlerUPP handler = nullptr;
  std::vector<EventTypeSpec> kinds;
  void* user_data = nullptr;
};
struct OpaqueEventHotKeyRef {
  UInt32 key_code = 0;
  UInt32 modifiers = 0;
  EventHotKeyID id{};
  OptionBits options = 0;
};

namespace {

struct Carbon {
  OpaqueEventTargetRef application;
  std::vector<std::unique_ptr<OpaqueEventHandlerRef>> handlers;
  std::vector<std::unique_ptr<OpaqueEventHotKeyRef>> hot_keys;
  std::vector<std::pair<UInt32, UInt32>> taken;  // by other programs
};

Carbon& carbon() {
  static Carbon c;
  return c;
}

}  // namespace

extern "C" {

EventHandlerUPP NewEventHandlerUPP(EventHandlerProcPtr userRoutine) { return userRoutine; }

void DisposeEventHandlerUPP(EventHandlerUPP) {}

EventTargetRef GetApplicationEventTarget(void) { return &carbon().application; }

OSStatus InstallEventHandler(EventTargetRef inTarget, EventHandlerUPP inHandler,
                             ItemCount inNumTypes, const EventTypeSpec* inList, void* inUserData,
                             EventHandlerRef* outRef) {
  auto handler = std::make_unique<OpaqueEventHandlerRef>();
  handler->target = inTarget;
  handler->handler = inHandler;
  handler->kinds.assign(inList, inList + inNumTypes);
  handler->user_data = inUserData;
  if (outRef != nullptr) *outRef = handler.get();
  carbon().handlers.push_back(std::move(handler));
  return noErr;
}

OSStatus RemoveEventHandler(EventHandlerRef inHandlerRef) {
  auto& handlers = carbon().handlers;
  const auto found = std::find_if(handlers.begin(), handlers.end(),
                                  [&](const auto& h) { return h.get() == inHandlerRef; });
  if (found == handlers.end()) return eventNotHandledErr;  // not ours: a fault in the caller
  handlers.erase(found);
  return noErr;
}

OSStatus RegisterEventHotKey(UInt32 inHotKeyCode, UInt32 inHotKeyModifiers,
                             EventHotKeyID inHotKeyID, EventTargetRef inTarget,
                             OptionBits inOptions, EventHotKeyRef* outRef) {
  for (const auto& key : carbon().hot_keys) {
    if (key->key_code == inHotKeyCode && key->modifiers == inHotKeyModifiers) {
      return eventHotKeyExistsErr;
    }
  }
  // Another program's hot key only stands in the way of an exclusive registration.
  const auto wanted = std::pair(inHotKeyCode, inHotKeyModifiers);
  if ((inOptions & kEventHotKeyExclusive) != 0 &&
      std::find(carbon().taken.begin(), carbon().taken.end(), wanted) != carbon().taken.end()) {
    return eventHotKeyExistsErr;
  }
  if (inTarget != &carbon().application) return eventHotKeyInvalidErr;
  auto key = std::make_unique<OpaqueEventHotKeyRef>();
  key->key_code = inHotKeyCode;
  key->modifiers = inHotKeyModifiers;
  key->id = inHotKeyID;
  key->options = inOptions;
  *outRef = key.get();
  carbon().hot_keys.push_back(std::move(key));
  return noErr;
}

OSStatus UnregisterEventHotKey(EventHotKeyRef inHotKey) {
  auto& keys = carbon().hot_keys;
  const auto found =
      std::find_if(keys.begin(), keys.end(), [&](const auto& k) { return k.get() == inHotKey; });
  if (found == keys.end()) return eventHotKeyInvalidErr;
  keys.erase(found);
  return noErr;
}

OSStatus GetEventParameter(EventRef inEvent, EventParamName inName, EventParamType inDesiredType,
                           EventParamType* outActualType, ByteCount inBufferSize,
                           ByteCount* outActualSize, void* outData) {
  if (inName != kEventParamDirectObject || inDesiredType != typeEventHotKeyID ||
      inBufferSize < sizeof(EventHotKeyID)) {
    return eventParameterNotFoundErr;
  }
  if (outActualType != nullptr) *outActualType = typeEventHotKeyID;
  if (outActualSize != nullptr) *outActualSize = sizeof(EventHotKeyID);
  *static_cast<EventHotKeyID*>(outData) = inEvent->id;
  return noErr;
}

UInt32 GetEventKind(EventRef inEvent) { return inEvent->kind; }

OSType GetEventClass(EventRef) { return kEventClassKeyboard; }

}  // extern "C"

namespace imlovar::standin::appkit {

void reset_hot_keys() { carbon().taken.clear(); }

void take_hot_key(std::uint32_t key_code, std::uint32_t modifiers) {
  carbon().taken.emplace_back(key_code, modifiers);
}

std::vector<HotKeyView> hot_keys() {
  std::vector<HotKeyView> views;
  for (const auto& key : carbon().hot_keys) {
    views.push_back({key->key_code, key->modifiers, key->options});
  }
  return views;
}

std::size_t event_handlers() { return carbon().handlers.size(); }

bool press_hot_key(std::uint32_t key_code, std::uint32_t modifiers, bool down) {
  const auto& keys = carbon().hot_keys;
  const auto key = std::find_if(keys.begin(), keys.end(), [&](const auto& k) {
    return k->key_code == key_code && k->modifiers == modifiers;
  });
  if (key == keys.end()) return false;
  OpaqueEventRef event{down ? UInt32{kEventHotKeyPressed} : UInt32{kEventHotKeyReleased},
                       (*key)->id};
  // A handler may remove handlers: walk a copy, and skip those gone meanwhile.
  std::vector<OpaqueEventHandlerRef*> handlers;
  for (const auto& handler : carbon().handlers) handlers.push_back(handler.get());
  for (OpaqueEventHandlerRef* handler : handlers) {
    const bool alive = std::any_of(carbon().handlers.begin(), carbon().handlers.end(),
                                   [&](const auto& h) { return h.get() == handler; });
    if (!alive || handler->target != &carbon().application) continue;
    const bool wants = std::any_of(handler->kinds.begin(), handler->kinds.end(), [&](auto kind) {
      return kind.eventClass == kEventClassKeyboard && kind.eventKind == event.kind;
    });
    if (wants && handler->handler(nullptr, &event, handler->user_data) == noErr) return true;
  }
  return false;
}

}  // namespace imlovar::standin::appkit
