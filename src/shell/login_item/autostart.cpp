#include "shell/login_item/autostart.hpp"

#include <cstdlib>
#include <system_error>

#include "shell/login_item/files.hpp"
#include "util/home.hpp"

namespace imlovar::shell::login_item {
namespace {

constexpr std::string_view RESERVED = " \t\n\"'\\><~|&;$*?#()`";

// The general escapes of string values: applied to the whole value after Exec quoting.
std::string escape_value(std::string_view value) {
  std::string out;
  for (char c : value) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  if (!out.empty() && out.front() == ' ') out.replace(0, 1, "\\s");
  return out;
}

}  // namespace

std::string quote_exec_argument(std::string_view argument) {
  bool quote = argument.empty() || argument.find_first_of(RESERVED) != std::string_view::npos;
  std::string out;
  if (quote) out += '"';
  for (char c : argument) {
    if (c == '%') {
      out += "%%";
      continue;
    }
    if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) out += '\\';
    out += c;
  }
  if (quote) out += '"';
  return out;
}

std::string autostart_entry(std::string_view name, const std::filesystem::path& executable) {
  std::string text = "[Desktop Entry]\nType=Application\n";
  text += "Name=" + escape_value(name) + "\n";
  text += "Exec=" + escape_value(quote_exec_argument(executable.native())) + "\n";
  return text;
}

std::optional<std::filesystem::path> autostart_directory() {
  const auto config = util::xdg_config_home();
  if (!config) return std::nullopt;
  return *config / "autostart";
}

AutostartEntry::AutostartEntry(std::string name, std::filesystem::path executable,
                               std::filesystem::path directory)
    : name_(std::move(name)),
      executable_(std::move(executable)),
      directory_(std::move(directory)) {}

std::optional<std::filesystem::path> AutostartEntry::file() const {
  auto directory = directory_.empty() ? autostart_directory() : directory_;
  if (!directory) return std::nullopt;
  return *directory / (name_ + ".desktop");
}

util::Status AutostartEntry::enable() {
  auto path = file();
  if (!path) return util::Error{"no home directory"};
  return files::write(*path, autostart_entry(name_, executable_));
}

util::Status AutostartEntry::disable() {
  auto path = file();
  if (!path) return util::Error{"no home directory"};
  return files::remove(*path);
}

util::Result<bool> AutostartEntry::is_enabled() {
  auto path = file();
  if (!path) return util::Error{"no home directory"};
  return files::exists(*path);
}

}  // namespace imlovar::shell::login_item
