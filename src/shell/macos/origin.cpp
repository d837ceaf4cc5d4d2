// `origin_of` for the macOS shell: an absolute URL with an authority (RFC 3986), read without the
// platform's parser so that the rule is the same, and tested, everywhere. Scheme and host are
// compared without regard to case, and a scheme's default port is the same as none, as WebKit
// reports it in a security origin.
#include "shell/macos/origin.hpp"

#include <algorithm>
#include <cctype>

#include "shell/config.hpp"

namespace imlovar::shell {
namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool valid_scheme(std::string_view scheme) {
  if (scheme.empty() || !std::isalpha(static_cast<unsigned char>(scheme[0]))) return false;
  return std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '+' || c == '-' || c == '.';
  });
}

bool valid_host(std::string_view host) {
  if (host.empty()) return false;
  return std::none_of(host.begin(), host.end(), [](unsigned char c) {
    return c <= 0x20 || c == 0x7F ||
           std::string_view("<>\"{}|\\^`@/?#").find(static_cast<char>(c)) != std::string_view::npos;
  });
}

int default_port(std::string_view scheme) {
  if (scheme == "http" || scheme == "ws") return 80;
  if (scheme == "https" || scheme == "wss") return 443;
  return 0;
}

std::string join(std::string_view scheme, std::string_view host, int port) {
  std::string origin = std::string(scheme) + "://" + std::string(host);
  if (port != 0 && port != default_port(scheme)) origin += ":" + std::to_string(port);
  return origin;
}

}  // namespace

std::string origin_of(std::string_view url) {
  const auto colon = url.find(':');
  if (colon == std::string_view::npos) return {};
  const std::string scheme = lower(url.substr(0, colon));
  if (!valid_scheme(scheme) || url.substr(colon + 1, 2) != "//") return {};
  std::string_view authority = url.substr(colon + 3);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);  // user information is not part of the origin
  }
  std::string_view host = authority;
  std::string_view port_text;
  if (authority.starts_with('[')) {  // an IPv6 literal
    const auto close = authority.find(']');
    if (close == std::string_view::npos) return {};
    host = authority.substr(0, close + 1);
    const std::string_view rest = authority.substr(close + 1);
    if (!rest.empty() && !rest.starts_with(':')) return {};
    if (!rest.empty()) port_text = rest.substr(1);
  } else if (const auto port_colon = authority.find(':'); port_colon != std::string_view::npos) {
    host = authority.substr(0, port_colon);
    port_text = authority.substr(port_colon + 1);
  }
  if (!valid_host(host)) return {};
  int port = 0;
  if (!port_text.empty()) {
    if (port_text.size() > 5 ||
        !std::all_of(port_text.begin(), port_text.end(),
                     [](unsigned char c) { return std::isdigit(c) != 0; })) {
      return {};
    }
    port = std::stoi(std::string(port_text));
    if (port > 65535) return {};
  }
  return join(scheme, lower(host), port);
}

namespace macos {

std::string origin_text(const SecurityOrigin& origin) {
  // A host is one name or one bracketed IPv6 literal: nothing that would read as more.
  const bool ipv6 = origin.host.starts_with('[') && origin.host.ends_with(']');
  if (origin.protocol.empty() || !valid_host(origin.host)) return {};
  if (!ipv6 && origin.host.find(':') != std::string::npos) return {};
  if (origin.port < 0 || origin.port > 65535) return {};
  return origin_of(join(lower(origin.protocol), origin.host, origin.port) + "/");
}

bool is_blank(std::string_view url) { return url == "about:blank" || url == "about:srcdoc"; }

bool navigation_allowed(std::string_view url, std::string_view page_origin, bool new_window) {
  if (new_window) return false;
  if (is_blank(url)) return true;
  const std::string origin = origin_of(url);
  return !origin.empty() && origin == page_origin;
}

}  // namespace macos
}  // namespace imlovar::shell
