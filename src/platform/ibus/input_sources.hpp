// Whether the user has added one of our engines to their input sources.
#pragma once

namespace imlovar::platform::ibus {

// GNOME keeps the input sources in org.gnome.desktop.input-sources "sources" (("ibus", engine)
// pairs among the layouts); IBus's own setup, on other desktops, in org.freedesktop.ibus.general
// "preload-engines". False where neither schema is installed.
bool imlovar_input_source_configured();

}  // namespace imlovar::platform::ibus
