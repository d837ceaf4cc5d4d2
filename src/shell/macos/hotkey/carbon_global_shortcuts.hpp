// The global-shortcut service on macOS: Carbon hot keys (RegisterEventHotKey), which reach the
// application whatever has the focus and need no permission. Plain C calls, so this is C++.
#pragma once

#include <cstdint>
#include <memory>

#include "shell/hotkey/global_shortcuts.hpp"
#include "util/result.hpp"

namespace imlovar::shell::macos::hotkey {

using shell::hotkey::GlobalShortcuts;
using shell::hotkey::Shortcut;

// A shortcut as Carbon names it: the virtual key code of the key's position and the modifier
// flags (optionKey, shiftKey...).
struct CarbonHotKey {
  std::uint32_t key_code = 0;
  std::uint32_t modifiers = 0;
  bool operator==(const CarbonHotKey&) const = default;
};

// Fails for a key position this build does not know.
util::Result<CarbonHotKey> carbon_hot_key(const Shortcut& shortcut);

// The service, listening on the application's event target (main thread; the AppKit event loop
// delivers the presses). Fails when the handler cannot be installed.
util::Result<std::unique_ptr<GlobalShortcuts>> make_carbon_global_shortcuts(
    GlobalShortcuts::Handler handler);

}  // namespace imlovar::shell::macos::hotkey
