// The page's side of the host bridge: the script injected at document start, the call format it
// sends, the reply format it expects, and the function that delivers a host event.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "shell/commands.hpp"

namespace imlovar::shell {

// The name of the script message handler the injected script posts calls to.
inline constexpr std::string_view MESSAGE_HANDLER = "imlovar";
// The handler for calls whose answer the page does not wait for: no reply travels back, which
// spares both processes a message and the page a promise on every word.
inline constexpr std::string_view ONE_WAY_HANDLER = "imlovar_send";

// Defines window.__IMLOVAR__ { label, language, invoke, send, listen } for a window labelled
// `label`; `language` is the code of the language the host speaks ("en", "uz", "ru").
std::string bridge_script(std::string_view label);

// The body of the function that delivers one host event to every listener of the page. It is
// the same text for every event, so the page compiles it once; the event name and the payload
// (a JSON string the page parses) arrive as its arguments `event` and `payload`, so no payload
// can ever run as code.
inline constexpr std::string_view DISPATCH_FUNCTION_BODY =
    "window.__IMLOVAR_DISPATCH__ && window.__IMLOVAR_DISPATCH__(event, payload);";

// One call as the injected script posts it: {"command": <string>, "args": <value>}.
struct PageCall {
  std::string command;
  nlohmann::json args;
};

// Nothing when the message is not such a call.
std::optional<PageCall> parse_call(std::string_view message);

// The reply the injected script turns into a resolved or rejected promise.
std::string encode_reply(const CommandResult& result);

}  // namespace imlovar::shell
