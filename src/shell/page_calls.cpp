#include "shell/page_calls.hpp"

#include "page_contract.hpp"
#include "shell/page_bridge.hpp"
#include "shell/stage_trace.hpp"

namespace imlovar::shell {

PageCalls::PageCalls(const Config& config, CommandTable commands, live::AppHandle handle)
    : config_(config), commands_(std::move(commands)), handle_(std::move(handle)) {}

CommandResult PageCalls::handle(Window& window, std::string_view document_uri,
                                std::optional<std::string_view> message) const {
  trace_stage('c');
  if (origin_of(document_uri) != config_.page_origin) {
    return util::Error{"calls are accepted only from the application's own page"};
  }
  std::optional<PageCall> parsed;
  if (message) parsed = parse_call(*message);
  if (!parsed) return util::Error{"malformed call"};
  return call(window, parsed->command, parsed->args);
}

CommandResult PageCalls::call(Window& window, std::string_view command,
                              const nlohmann::json& args) const {
  if (command.find('.') != std::string_view::npos) return shell_operation(window, command);
  return commands_.call(command, handle_, args);
}

CommandResult PageCalls::shell_operation(Window& window, std::string_view operation) const {
  bool allowed = false;
  for (const Permission& permission : config_.permissions) {
    allowed =
        allowed || (permission.operation == operation && permission.window_label == window.label());
  }
  if (!allowed) {
    return util::Error{std::string(operation) + " not allowed on window \"" + window.label() +
                       "\""};
  }
  const auto optional_bool = [](std::optional<bool> value) {
    return value ? nlohmann::json(*value) : nlohmann::json();
  };
  namespace op = page_contract::shell_operation;
  if (operation == op::WINDOW_HIDE) {
    window.hide();
    return nlohmann::json();
  }
  if (operation == op::WINDOW_IS_VISIBLE) return optional_bool(window.is_visible());
  if (operation == op::WINDOW_IS_FOCUSED) return optional_bool(window.is_focused());
  if (operation == op::APP_NAME) return nlohmann::json(config_.identity.product_name);
  if (operation == op::APP_VERSION) return nlohmann::json(config_.identity.version);
  if (operation == op::APP_IDENTIFIER) return nlohmann::json(config_.identity.identifier);
  return util::Error{std::string(operation) + " is not available"};
}

}  // namespace imlovar::shell
