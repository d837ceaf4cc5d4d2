// Screen geometry in points, in AppKit's screen coordinates (origin at the bottom left).
#pragma once

namespace imlovar::shell::macos {

struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  bool operator==(const Rect&) const = default;
};

// A window of `width` × `height` centred in `visible` (a screen's frame without the menu bar and
// the Dock), on whole points so that it lands on the same pixels each time it opens.
Rect centred_frame(const Rect& visible, double width, double height);

}  // namespace imlovar::shell::macos
