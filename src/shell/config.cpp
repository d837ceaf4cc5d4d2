#include "shell/config.hpp"

#include <regex>

#include "page_contract.hpp"

namespace imlovar::shell {
namespace {

Identity identity() {
  return {
      .product_name = "Imlovar",
      .version = "0.2.0",
      .identifier = "uz.imlovar.desktop",
  };
}

WindowConfig panel_window() {
  return {
      .label = "main",
      .page = "index.html",
      .title = "Imlovar",
      .width = 420,
      .height = 200,
      .centered = true,
      .visible = false,
      .decorations = false,
      .resizable = false,
      .always_on_top = true,
      .skip_taskbar = true,
  };
}

// Every shell operation there is: the page needs to hide its own window; the rest are harmless
// read-only queries.
std::vector<Permission> permissions() {
  std::vector<Permission> list;
  for (const std::string_view operation : page_contract::shell_operation::ALL) {
    list.push_back({std::string(operation), "main"});
  }
  return list;
}

std::string page_base() {
#ifdef IMLOVAR_DEV_SERVER
  return "http://localhost:1420/";
#else
  return std::string(APP_SCHEME) + "://" + std::string(APP_HOST) + "/";
#endif
}

}  // namespace

bool is_semantic_version(std::string_view version) {
  static const std::regex pattern(
      R"((0|[1-9]\d*)\.(0|[1-9]\d*)\.(0|[1-9]\d*))"
      R"((-[0-9A-Za-z-]+(\.[0-9A-Za-z-]+)*)?(\+[0-9A-Za-z-]+(\.[0-9A-Za-z-]+)*)?)");
  return std::regex_match(version.begin(), version.end(), pattern);
}

util::Result<Config> make_config() {
  return check_config({
      .identity = identity(),
      .windows = {panel_window()},
      .page_origin = {},
      .page_base = page_base(),
      .permissions = permissions(),
  });
}

util::Result<Config> check_config(Config config) {
  if (!is_semantic_version(config.identity.version)) {
    return util::Error{"invalid version in the configuration: " + config.identity.version};
  }
  config.page_origin = origin_of(config.page_base);
  if (config.page_origin.empty()) {
    return util::Error{"invalid page address in the configuration: " + config.page_base};
  }
  return config;
}

}  // namespace imlovar::shell
