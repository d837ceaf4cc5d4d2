// The custom URI scheme that serves the embedded page from memory.
#pragma once

#include <webkit2/webkit2.h>

namespace imlovar::shell::gtk {

// Registers APP_SCHEME on `context` as a secure, CORS-enabled scheme whose requests are
// answered from the embedded assets; any other path gets a plain 404.
void register_app_scheme(WebKitWebContext* context);

}  // namespace imlovar::shell::gtk
