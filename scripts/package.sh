#!/usr/bin/env bash
# Sets everything up on Debian 12, builds, and leaves the Debian package in dist/.
#   scripts/package.sh
# IMLOVAR_SCREENSHOT_URL=https://... lists the panel screenshot (packaging/screenshots/panel.png,
# published at that address) in the AppStream metadata.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=build

scripts/setup.sh "$BUILD_DIR"

# A package is made from a plain build: no sanitizer, the page embedded rather than served.
cache=$BUILD_DIR/CMakeCache.txt
if grep -qE '^IMLOVAR_DEV_SERVER:BOOL=ON$|^IMLOVAR_SANITIZE:STRING=.+$' "$cache"; then
  echo "package: $BUILD_DIR is a development or sanitizer build; use a plain one" >&2
  exit 1
fi
if [ "${IMLOVAR_SCREENSHOT_URL+set}" = set ]; then
  cmake "$BUILD_DIR" -DIMLOVAR_SCREENSHOT_URL="$IMLOVAR_SCREENSHOT_URL" >/dev/null
fi

work=$BUILD_DIR/cpack
rm -rf "$work"
cpack --config "$BUILD_DIR/CPackConfig.cmake" -B "$work" >"$BUILD_DIR/cpack.log" 2>&1 ||
  { cat "$BUILD_DIR/cpack.log" >&2; exit 1; }
mkdir -p dist
for deb in "$work"/*.deb; do
  cp "$deb" dist/
  echo "dist/$(basename "$deb")"
done
