// URLs are read with GLib's parser (GUri).
#include <glib.h>

#include "shell/config.hpp"
#include "util/gobject.hpp"

namespace imlovar::shell {

std::string origin_of(std::string_view url) {
  const util::GUriPtr uri(g_uri_parse(std::string(url).c_str(), G_URI_FLAGS_NONE, nullptr));
  if (!uri || g_uri_get_host(uri.get()) == nullptr) return {};
  std::string origin = std::string(g_uri_get_scheme(uri.get())) + "://" + g_uri_get_host(uri.get());
  if (g_uri_get_port(uri.get()) != -1) origin += ":" + std::to_string(g_uri_get_port(uri.get()));
  return origin;
}

}  // namespace imlovar::shell
