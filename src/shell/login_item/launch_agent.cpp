#include "shell/login_item/launch_agent.hpp"

#include <system_error>

#include "shell/login_item/files.hpp"
#include "util/home.hpp"

namespace imlovar::shell::login_item {
namespace {

// Text content of an XML element; nothing for characters XML 1.0 cannot hold.
std::optional<std::string> xml_text(std::string_view text) {
  std::string out;
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 && c != '\t' && c != '\n' && c != '\r') return std::nullopt;
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace

std::optional<std::string> launch_agent_plist(std::string_view label,
                                              const std::filesystem::path& program) {
  auto label_text = xml_text(label);
  auto program_text = xml_text(program.native());
  if (!label_text || !program_text) return std::nullopt;
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n"
         "<dict>\n"
         "  <key>Label</key>\n"
         "  <string>" +
         *label_text +
         "</string>\n"
         "  <key>ProgramArguments</key>\n"
         "  <array>\n"
         "    <string>" +
         *program_text +
         "</string>\n"
         "  </array>\n"
         "  <key>RunAtLoad</key>\n"
         "  <true/>\n"
         "</dict>\n"
         "</plist>\n";
}

LaunchAgent::LaunchAgent(std::string name, std::filesystem::path executable,
                         std::filesystem::path home)
    : name_(std::move(name)), executable_(std::move(executable)), home_(std::move(home)) {}

std::optional<std::filesystem::path> LaunchAgent::file() const {
  auto home = home_.empty() ? util::home_directory() : home_;
  if (!home) return std::nullopt;
  return *home / "Library" / "LaunchAgents" / (name_ + ".plist");
}

util::Status LaunchAgent::enable() {
  auto path = file();
  if (!path) return util::Error{"no home directory"};
  auto text = launch_agent_plist(name_, executable_);
  if (!text) return util::Error{"the label or the program path holds a control character"};
  return files::write(*path, *text);
}

util::Status LaunchAgent::disable() {
  auto path = file();
  if (!path) return util::Error{"no home directory"};
  return files::remove(*path);
}

util::Result<bool> LaunchAgent::is_enabled() {
  auto path = file();
  if (!path) return util::Error{"no home directory"};
  return files::exists(*path);
}

}  // namespace imlovar::shell::login_item
