#!/usr/bin/env bash
# `cmake --install` into a scratch root: the file list, the validators, the metadata rendered with
# a screenshot address, and the installed program started from its desktop entry under Xvfb.
#   install_tree_test.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$here/lib.sh"
build=$1 source_dir=$2 version=$3

tmp=$(mktemp -d /tmp/imlovar-install.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
root=$tmp/root

cmake --install "$build" --prefix "$root/usr" --strip >"$tmp/install.log" ||
  fail "cmake --install: $(cat "$tmp/install.log")"
check_tree "$root" "$source_dir" "$version"

# With a published screenshot the metadata lists it, and still validates.
cmake -DOUTPUT="$tmp/shot/$APP_ID.metainfo.xml" -DSCREENSHOT_URL=https://imlovar.test/panel.png \
  -P "$source_dir/packaging/metainfo.cmake"
grep -q '<image type="source">https://imlovar.test/panel.png</image>' "$tmp/shot/$APP_ID.metainfo.xml" ||
  fail "the screenshot address is not in the metadata"
validate_metainfo "$tmp/shot/$APP_ID.metainfo.xml"
if cmake -DOUTPUT="$tmp/bad.xml" -DSCREENSHOT_URL=file:///tmp/panel.png \
  -P "$source_dir/packaging/metainfo.cmake" >/dev/null 2>&1; then
  fail "a file:// screenshot address was accepted"
fi

# Exec=imlovar finds the installed program first on the PATH.
PATH="$root/usr/bin:$PATH" "$source_dir/tests/support/with-x.sh" "$here/run_installed.sh" \
  "$(realpath "$root/usr/bin/imlovar")" gio launch "$root/usr/share/applications/$APP_ID.desktop"
