#!/usr/bin/env bash
# Builds the Debian package from the build tree into OUT_DIR (the fixture of the .deb tests).
#   build_deb.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$1 out=$2
rm -rf "$out"
mkdir -p "$out"
if ! cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1; then
  cat "$out/cpack.log" >&2
  exit 1
fi
ls "$out"/*.deb
