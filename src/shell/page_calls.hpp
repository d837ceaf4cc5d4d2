// What the page shown in a window may call: the command table, and the shell operations the
// allow-list grants to that window. Every shell routes its page's messages through here.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "live/app.hpp"
#include "shell/application.hpp"
#include "shell/commands.hpp"
#include "shell/config.hpp"

namespace imlovar::shell {

class PageCalls {
 public:
  // `config` must outlive this object.
  PageCalls(const Config& config, CommandTable commands, live::AppHandle handle);

  // A message the bridge script posted from `window`: its text (nothing when the page posted
  // something else), from the document at `document_uri`. Calls from any other origin than the
  // application's own page are refused.
  CommandResult handle(Window& window, std::string_view document_uri,
                       std::optional<std::string_view> message) const;

 private:
  // One decoded call: a name with a dot is a shell operation, any other a command.
  CommandResult call(Window& window, std::string_view command, const nlohmann::json& args) const;
  CommandResult shell_operation(Window& window, std::string_view operation) const;

  const Config& config_;
  CommandTable commands_;
  live::AppHandle handle_;
};

}  // namespace imlovar::shell
