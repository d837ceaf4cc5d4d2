#!/usr/bin/env bash
# Sets everything up, builds, and runs every test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build

echo "== page: type check and Vitest"
(cd web && npx tsc --noEmit && npx vitest run)

echo "== page: the built page in Chromium"
(cd web && npm run --silent test:browser)

echo "== macOS backend and shell against the stand-in of Apple's frameworks"
cmake -S . -B build-macos -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DIMLOVAR_MACOS_STANDIN=ON >/dev/null
cmake --build build-macos --target imlovar_macos_tests imlovar_macos_shell_tests
ctest --test-dir build-macos -L macos --output-on-failure -j2

# The IBus backend's tests start a private ibus-daemon of their own (tests/support/with-ibus.sh)
# and need no display.
# The macOS shell's tests are not built here: with -fsanitize=address, GCC 12 warns (an error with
# -Werror) about maybe-uninitialized state inside <regex> in the shell core's config.cpp.
echo "== live pipeline, IBus and macOS backends under ASan+UBSan, then TSan"
for sanitizer in address thread; do
  dir=build-$sanitizer
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DIMLOVAR_SANITIZE=$sanitizer \
    -DIMLOVAR_MACOS_STANDIN=ON >/dev/null
  cmake --build "$dir" --target imlovar_live_tests imlovar_macos_tests \
    imlovar_platform_ibus_unit_tests imlovar_platform_ibus_tests imlovar_platform_ibus_setup_tests
  ctest --test-dir "$dir" -L 'live|macos|ibus' --output-on-failure -j2
done

# The "perf" runs measure latency and CPU for the notes (ctest -L perf -V); they assert no times
# and take minutes, so they are not part of the test run.
echo "== host: ctest (unit, shell, tray, X11 backend, end to end, GNOME and KWin desktops)"
ctest --test-dir build --output-on-failure -LE perf
