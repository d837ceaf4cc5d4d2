#include "shell/macos/scheme.hpp"

#include "shell/assets.hpp"
#include "shell/config.hpp"

namespace imlovar::shell::macos {
namespace {

// The path of an absolute URL with an authority, without query and fragment.
std::string_view path_of(std::string_view url) {
  const auto authority = url.find("://");
  if (authority == std::string_view::npos) return {};
  std::string_view rest = url.substr(authority + 3);
  rest = rest.substr(0, rest.find_first_of("?#"));
  const auto slash = rest.find('/');
  return slash == std::string_view::npos ? std::string_view("/") : rest.substr(slash);
}

}  // namespace

std::vector<std::pair<std::string, std::string>> SchemeResponse::headers() const {
  return {{"Content-Type", mime_type}, {"Content-Length", std::to_string(body.size())}};
}

SchemeResponse respond(std::string_view url) {
  if (origin_of(url) == std::string(APP_SCHEME) + "://" + std::string(APP_HOST)) {
    if (auto asset = find_asset(path_of(url))) {
      return {200, std::string(asset->mime_type), std::move(asset->bytes)};
    }
  }
  return {404, "text/plain", "Not Found"};
}

}  // namespace imlovar::shell::macos
