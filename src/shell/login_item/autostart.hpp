// XDG autostart entries ($XDG_CONFIG_HOME/autostart/<name>.desktop).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "shell/login_item/login_item.hpp"

namespace imlovar::shell::login_item {

// One argument of an Exec key, quoted when it holds a reserved character, `%` doubled.
std::string quote_exec_argument(std::string_view argument);

// The text of a desktop entry that starts `executable` with no arguments.
std::string autostart_entry(std::string_view name, const std::filesystem::path& executable);

// $XDG_CONFIG_HOME/autostart when that is an absolute path, else ~/.config/autostart.
std::optional<std::filesystem::path> autostart_directory();

class AutostartEntry final : public LoginItem {
 public:
  // `directory` empty: the user's autostart directory, looked up on each call.
  AutostartEntry(std::string name, std::filesystem::path executable,
                 std::filesystem::path directory = {});

  util::Status enable() override;
  util::Status disable() override;
  util::Result<bool> is_enabled() override;

  std::optional<std::filesystem::path> file() const;

 private:
  std::string name_;
  std::filesystem::path executable_;
  std::filesystem::path directory_;
};

}  // namespace imlovar::shell::login_item
