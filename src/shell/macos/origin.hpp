// Which page the macOS shell talks to. WebKit names a message's sender by its security origin
// (protocol, host, port) and a navigation by its URL; both are reduced to "scheme://host[:port]"
// and compared with the page's origin. The URL reading is portable code, the same on every build.
#pragma once

#include <string>
#include <string_view>

namespace imlovar::shell::macos {

// A WKSecurityOrigin's parts: port 0 stands for the scheme's default port; an opaque origin
// (a data: or sandboxed frame) has an empty protocol and host.
struct SecurityOrigin {
  std::string protocol;
  std::string host;
  int port = 0;
};

// "scheme://host[:port]" for an origin with a scheme and a host, else empty.
std::string origin_text(const SecurityOrigin& origin);

// The documents a frame starts with before it loads anything.
bool is_blank(std::string_view url);

// Whether a frame may load `url`: only the page's own origin (and a blank document) may be
// shown, and no page opens new windows.
bool navigation_allowed(std::string_view url, std::string_view page_origin, bool new_window);

}  // namespace imlovar::shell::macos
