#include "shell/page_bridge.hpp"

#include "i18n/translate.hpp"

namespace imlovar::shell {
namespace {

// Kept small: it runs before every document of the window. `args` are sent as the text
// JSON.stringify makes, which the host reads back with integer and fraction forms intact.
constexpr std::string_view BRIDGE_SCRIPT = R"JS((() => {
  const handlers = window.webkit && window.webkit.messageHandlers;
  const handler = handlers && handlers.imlovar;
  const oneWay = handlers && handlers.imlovar_send;
  if (!handler || !oneWay || window.__IMLOVAR__) return;
  const listeners = new Map();
  const encode = (command, args) =>
    JSON.stringify({ command: String(command), args: args === undefined ? null : args });
  const invoke = (command, args) => {
    let message;
    try {
      message = encode(command, args);
    } catch (error) {
      return Promise.reject(error instanceof Error ? error : new Error(String(error)));
    }
    return handler.postMessage(message).then((reply) => {
      const answer = JSON.parse(reply);
      if (Object.prototype.hasOwnProperty.call(answer, "error")) throw new Error(answer.error);
      return answer.ok;
    });
  };
  // Like invoke, for calls whose outcome nobody waits for: nothing comes back, not even a refusal.
  const send = (command, args) => {
    let message;
    try { message = encode(command, args); } catch { return; }
    oneWay.postMessage(message);
  };
  const listen = (event, callback) => {
    const name = String(event);
    let entries = listeners.get(name);
    if (!entries) listeners.set(name, (entries = new Set()));
    const entry = { callback };
    entries.add(entry);
    return () => { entries.delete(entry); };
  };
  const dispatch = (event, payloadJson) => {
    const entries = listeners.get(event);
    if (!entries || entries.size === 0) return;
    let payload;
    try { payload = JSON.parse(payloadJson); } catch { return; }
    for (const entry of [...entries]) {
      if (!entries.has(entry)) continue;
      try { entry.callback(payload); } catch {}
    }
  };
  const fixed = (value) => ({ value, writable: false, enumerable: false, configurable: false });
  Object.defineProperty(window, "__IMLOVAR__", fixed(Object.freeze({ label: @LABEL@, language: @LANGUAGE@, invoke, send, listen })));
  Object.defineProperty(window, "__IMLOVAR_DISPATCH__", fixed(dispatch));
})();
)JS";

}  // namespace

std::string bridge_script(std::string_view label) {
  std::string script(BRIDGE_SCRIPT);
  const std::string placeholder = "@LABEL@";
  script.replace(script.find(placeholder), placeholder.size(), nlohmann::json(label).dump());
  // The page speaks the host's language, chosen once at start.
  const std::string language_placeholder = "@LANGUAGE@";
  script.replace(script.find(language_placeholder), language_placeholder.size(),
                 nlohmann::json(i18n::language_code(i18n::current_language())).dump());
  return script;
}

std::optional<PageCall> parse_call(std::string_view message) {
  auto call = nlohmann::json::parse(message, nullptr, false);
  if (call.is_discarded() || !call.is_object()) return std::nullopt;
  auto command = call.find("command");
  if (command == call.end() || !command->is_string()) return std::nullopt;
  auto args = call.find("args");
  return PageCall{command->get<std::string>(), args == call.end() ? nlohmann::json() : *args};
}

std::string encode_reply(const CommandResult& result) {
  nlohmann::json reply = nlohmann::json::object();
  if (result) {
    reply["ok"] = *result;
  } else {
    reply["error"] = result.error();
  }
  return reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace imlovar::shell
