// The application's compiled-in configuration: identity, the one window, where the page comes
// from, and what the page may ask of the shell.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "util/result.hpp"

namespace imlovar::shell {

// The scheme that serves the embedded page; its origin is the only one the host talks to.
inline constexpr std::string_view APP_SCHEME = "imlovar-app";
inline constexpr std::string_view APP_HOST = "localhost";

struct Identity {
  std::string product_name;
  std::string version;  // a semantic version
  std::string identifier;
};

struct WindowConfig {
  std::string label;
  std::string page;  // the application page, a path inside the embedded assets
  std::string title;
  int width = 800;  // inner size in logical pixels
  int height = 600;
  bool centered = false;
  bool visible = true;
  bool decorations = true;
  bool resizable = true;
  bool always_on_top = false;
  bool skip_taskbar = false;
};

// One shell operation the page may call, from windows whose label is `window_label`.
struct Permission {
  std::string operation;
  std::string window_label;
};

struct Config {
  Identity identity;
  std::vector<WindowConfig> windows;
  std::string page_origin;  // scheme://host[:port] of the page; calls from elsewhere are refused
  std::string page_base;    // the URL a window's `page` is resolved against
  std::vector<Permission> permissions;
};

// The configuration of this build; an error text when one of its constants does not parse.
util::Result<Config> make_config();

// Parses what a configuration holds as text (the version, the page address) and fills in the
// page origin; an error text when something does not parse.
util::Result<Config> check_config(Config config);

// Whether `version` is a semantic version (MAJOR.MINOR.PATCH with optional pre-release/build).
bool is_semantic_version(std::string_view version);

// scheme://host[:port] of an absolute URL; empty when it does not parse. Defined by the shell
// backend, so that URLs are read by the platform's own parser (GUri with GTK).
std::string origin_of(std::string_view url);

}  // namespace imlovar::shell
