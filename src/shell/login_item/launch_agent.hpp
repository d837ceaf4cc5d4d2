// Per-user launch agents of macOS (~/Library/LaunchAgents/<name>.plist). Portable code: it only
// writes and removes the property list; launchd reads it at the next login.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "shell/login_item/login_item.hpp"

namespace imlovar::shell::login_item {

// The property list with Label, ProgramArguments (the program alone) and RunAtLoad true.
// Nothing when a text holds a character XML cannot carry (control characters).
std::optional<std::string> launch_agent_plist(std::string_view label,
                                              const std::filesystem::path& program);

class LaunchAgent final : public LoginItem {
 public:
  // `home` empty: $HOME, else the user database's home directory, looked up on each call.
  LaunchAgent(std::string name, std::filesystem::path executable, std::filesystem::path home = {});

  util::Status enable() override;
  util::Status disable() override;
  util::Result<bool> is_enabled() override;

  std::optional<std::filesystem::path> file() const;

 private:
  std::string name_;
  std::filesystem::path executable_;
  std::filesystem::path home_;
};

}  // namespace imlovar::shell::login_item
