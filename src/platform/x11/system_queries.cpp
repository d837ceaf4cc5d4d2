#include "platform/x11/system_queries.hpp"

#include <X11/extensions/XTest.h>
#include <X11/extensions/record.h>

#include "platform/x11/x11_handles.hpp"

namespace imlovar::platform::x11 {

bool record_and_xtest_available() {
  const DisplayPtr display = open_display();
  if (!display) return false;
  int major = 0, minor = 0, event_base = 0, error_base = 0;
  return XRecordQueryVersion(display.get(), &major, &minor) &&
         XTestQueryExtension(display.get(), &event_base, &error_base, &major, &minor);
}

bool X11Queries::accessibility_trusted() { return record_and_xtest_available(); }

}  // namespace imlovar::platform::x11
