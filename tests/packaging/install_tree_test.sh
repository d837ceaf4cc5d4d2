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

# Staged with DESTDIR: the IBus component goes to the daemon's own folder, an absolute one.
DESTDIR=$root cmake --install "$build" --prefix /usr --strip >"$tmp/install.log" ||
  fail "cmake --install: $(cat "$tmp/install.log")"
check_tree "$root" "$source_dir" "$version"

if [ -f "$source_dir/packaging/ibus/imlovar.xml.in" ]; then
  # The daemon reads components from its own data folder only: with the default prefix
  # /usr/local the component still goes there, naming the program where it was installed.
  daemon_dir=$(pkg-config --variable=datadir ibus-1.0)/ibus/component
  local_root=$tmp/local
  DESTDIR=$local_root cmake --install "$build" --prefix /usr/local >"$tmp/local.log" ||
    fail "cmake --install --prefix /usr/local: $(cat "$tmp/local.log")"
  component=$local_root$daemon_dir/imlovar.xml
  [ -f "$component" ] || fail "no component in $daemon_dir with the prefix /usr/local"
  [ ! -e "$local_root/usr/local/share/ibus" ] || fail "a component under /usr/local/share/ibus"
  grep -q '<exec>/usr/local/bin/imlovar</exec>' "$component" ||
    fail "the component does not start /usr/local/bin/imlovar: $(grep '<exec>' "$component")"
  grep -q '<icon>/usr/local/share/icons/' "$component" || fail "the component's icon is not under /usr/local"

  # A real ibus-daemon reading that folder lists both engines.
  engines=$("$source_dir/tests/support/with-ibus.sh" --components "$local_root$daemon_dir" \
    ibus list-engine --name-only 2>&1) || fail "ibus list-engine: $engines"
  for engine in imlovar-cyrillic imlovar-latin; do
    grep -qx "$engine" <<<"$engines" || fail "the daemon does not list $engine: $engines"
  done
  echo "ibus-daemon lists the installed engines"
fi

# With a published screenshot the metadata lists it, and still validates.
cmake -DOUTPUT="$tmp/shot/$APP_ID.metainfo.xml" -DSCREENSHOT_URL=https://imlovar.test/panel.png \
  -P "$source_dir/packaging/metainfo.cmake"
grep -q '<image type="source">https://imlovar.test/panel.png</image>' "$tmp/shot/$APP_ID.metainfo.xml" ||
  fail "the screenshot address is not in the metadata"
validate_metainfo "$tmp/shot/$APP_ID.metainfo.xml"
# ... and its caption is translated with the other texts, as the build translates the metadata.
msgfmt --xml -d "$source_dir/po" --template="$tmp/shot/$APP_ID.metainfo.xml" \
  -o "$tmp/shot/translated.metainfo.xml" || fail "msgfmt --xml could not translate the metadata"
for language in $(languages "$source_dir"); do
  text=$(translation_of "$source_dir" "$language" "The panel, with live transform switched on")
  [ -n "$text" ] || fail "po/$language.po does not translate the screenshot's caption"
  grep -qF "<caption xml:lang=\"$language\">$text</caption>" "$tmp/shot/translated.metainfo.xml" ||
    fail "the screenshot has no $language caption"
done
validate_metainfo "$tmp/shot/translated.metainfo.xml"
# Without an address there is no screenshot, and no caption either.
! grep -q '<screenshot' "$root/usr/share/metainfo/$APP_ID.metainfo.xml" ||
  fail "the metadata lists a screenshot without its address"
if cmake -DOUTPUT="$tmp/bad.xml" -DSCREENSHOT_URL=file:///tmp/panel.png \
  -P "$source_dir/packaging/metainfo.cmake" >/dev/null 2>&1; then
  fail "a file:// screenshot address was accepted"
fi

# Exec=imlovar finds the installed program first on the PATH.
PATH="$root/usr/bin:$PATH" "$source_dir/tests/support/with-x.sh" "$here/run_installed.sh" \
  "$(realpath "$root/usr/bin/imlovar")" gio launch "$root/usr/share/applications/$APP_ID.desktop"
