#!/usr/bin/env bash
# Sets everything up, builds, and runs every test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build

echo "== page: type check and Vitest"
(cd web && npx tsc --noEmit && npx vitest run)

echo "== page: the built page in Chromium"
(cd web && npm run --silent test:browser)

# The IBus backend's tests start a private ibus-daemon of their own (tests/support/with-ibus.sh)
# and need no display.
echo "== live pipeline and IBus backend under ASan+UBSan, then TSan"
for sanitizer in address thread; do
  dir=build-$sanitizer
  [ -f "$dir/build.ninja" ] ||
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DIMLOVAR_SANITIZE=$sanitizer >/dev/null
  cmake --build "$dir" --target imlovar_live_tests imlovar_platform_ibus_unit_tests imlovar_platform_ibus_tests
  ctest --test-dir "$dir" -L "live|ibus" --output-on-failure -j2
done

# The "perf" runs measure latency and CPU for the notes (ctest -L perf -V); they assert no times
# and take minutes, so they are not part of the test run.
echo "== host: ctest (unit, shell, tray, X11 backend, end to end)"
ctest --test-dir build --output-on-failure -LE perf
