// The answer of the page's URL scheme handler: the embedded page's files from memory, a plain 404
// for anything else. WKURLSchemeHandler (native/panel.mm) only copies it into a response.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace imlovar::shell::macos {

struct SchemeResponse {
  int status = 404;
  std::string mime_type;
  std::string body;

  // The HTTP header fields of the response: its type (also for the page's own fetch calls) and
  // length.
  std::vector<std::pair<std::string, std::string>> headers() const;
};

// The response to a request for `url`; only the application's own origin is served.
SchemeResponse respond(std::string_view url);

}  // namespace imlovar::shell::macos
