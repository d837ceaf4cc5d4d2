#include "shell/macos/hotkey/carbon_global_shortcuts.hpp"

#include <Carbon/Carbon.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace imlovar::shell::macos::hotkey {
namespace {

namespace modifier = shell::hotkey::modifier;
using shell::hotkey::describe;
using shell::hotkey::ShortcutState;

// The four-character code our hot keys carry, so that the handler knows its own.
constexpr OSType SIGNATURE = (OSType{'I'} << 24) | (OSType{'m'} << 16) | (OSType{'l'} << 8) | 'v';

struct Position {
  std::string_view xkb_name;
  std::uint32_t key_code;
};

// Key positions by their XKB names on an ANSI keyboard and Carbon's virtual key codes.
constexpr std::array<Position, 1> POSITIONS = {{
    {"AC01", kVK_ANSI_A},
}};

std::string error_text(std::string_view what, OSStatus status) {
  return std::string(what) + ": error " + std::to_string(status);
}

class CarbonGlobalShortcuts final : public GlobalShortcuts {
 public:
  explicit CarbonGlobalShortcuts(Handler handler) : handler_(std::move(handler)) {}

  ~CarbonGlobalShortcuts() override {
    for (const Key& key : keys_) UnregisterEventHotKey(key.ref);
    if (handler_ref_ != nullptr) RemoveEventHandler(handler_ref_);
    if (upp_ != nullptr) DisposeEventHandlerUPP(upp_);
  }
  CarbonGlobalShortcuts(const CarbonGlobalShortcuts&) = delete;
  CarbonGlobalShortcuts& operator=(const CarbonGlobalShortcuts&) = delete;

  util::Status install() {
    const EventTypeSpec kinds[] = {
        {kEventClassKeyboard, kEventHotKeyPressed},
        {kEventClassKeyboard, kEventHotKeyReleased},
    };
    upp_ = NewEventHandlerUPP(&CarbonGlobalShortcuts::on_event);
    const OSStatus status =
        InstallEventHandler(GetApplicationEventTarget(), upp_, 2, kinds, this, &handler_ref_);
    if (status != noErr) return util::Error{error_text("cannot listen for hot keys", status)};
    return {};
  }

  util::Status register_shortcut(const Shortcut& shortcut) override {
    const std::string name = describe(shortcut);
    for (const Key& key : keys_) {
      if (key.shortcut == shortcut) {
        return util::Error{"the shortcut " + name + " is already registered"};
      }
    }
    auto hot_key = carbon_hot_key(shortcut);
    if (!hot_key) return util::Error{hot_key.error()};
    // Numbered across the process: every service's handler sees every hot key event.
    static UInt32 last_id = 0;
    const EventHotKeyID id{SIGNATURE, ++last_id};
    EventHotKeyRef ref = nullptr;
    // Exclusive: the registration fails while another program holds the same keys.
    const OSStatus status =
        RegisterEventHotKey(hot_key->key_code, hot_key->modifiers, id, GetApplicationEventTarget(),
                            kEventHotKeyExclusive, &ref);
    if (status == eventHotKeyExistsErr) {
      return util::Error{"cannot register the shortcut " + name + ": another program holds it"};
    }
    if (status != noErr) {
      return util::Error{error_text("cannot register the shortcut " + name, status)};
    }
    keys_.push_back({shortcut, id.id, ref});
    return {};
  }

 private:
  struct Key {
    Shortcut shortcut;
    UInt32 id = 0;
    EventHotKeyRef ref = nullptr;
    bool down = false;
  };

  static OSStatus on_event(EventHandlerCallRef, EventRef event, void* data) {
    auto* self = static_cast<CarbonGlobalShortcuts*>(data);
    EventHotKeyID id{};
    if (GetEventParameter(event, kEventParamDirectObject, typeEventHotKeyID, nullptr, sizeof id,
                          nullptr, &id) != noErr ||
        id.signature != SIGNATURE) {
      return eventNotHandledErr;
    }
    for (Key& key : self->keys_) {
      if (key.id != id.id) continue;
      // One call per press and one per release, however the events arrive.
      const bool pressed = GetEventKind(event) == kEventHotKeyPressed;
      if (pressed == key.down) return noErr;
      key.down = pressed;
      const Shortcut shortcut = key.shortcut;  // the handler may change the service
      if (self->handler_) {
        self->handler_(shortcut, pressed ? ShortcutState::Pressed : ShortcutState::Released);
      }
      return noErr;
    }
    return eventNotHandledErr;
  }

  Handler handler_;
  EventHandlerUPP upp_ = nullptr;
  EventHandlerRef handler_ref_ = nullptr;
  std::vector<Key> keys_;
};

}  // namespace

util::Result<CarbonHotKey> carbon_hot_key(const Shortcut& shortcut) {
  CarbonHotKey hot_key;
  bool known = false;
  for (const Position& position : POSITIONS) {
    if (position.xkb_name == shortcut.key_position) {
      hot_key.key_code = position.key_code;
      known = true;
    }
  }
  if (!known) {
    return util::Error{"the keyboard has no key at the position of " + describe(shortcut)};
  }
  if (shortcut.modifiers & modifier::ALT) hot_key.modifiers |= optionKey;
  if (shortcut.modifiers & modifier::SHIFT) hot_key.modifiers |= shiftKey;
  if (shortcut.modifiers & modifier::CONTROL) hot_key.modifiers |= controlKey;
  if (shortcut.modifiers & modifier::SUPER) hot_key.modifiers |= cmdKey;
  return hot_key;
}

util::Result<std::unique_ptr<GlobalShortcuts>> make_carbon_global_shortcuts(
    GlobalShortcuts::Handler handler) {
  auto shortcuts = std::make_unique<CarbonGlobalShortcuts>(std::move(handler));
  if (auto installed = shortcuts->install(); !installed) return util::Error{installed.error()};
  return std::unique_ptr<GlobalShortcuts>(std::move(shortcuts));
}

}  // namespace imlovar::shell::macos::hotkey
