#!/usr/bin/env bash
# As root only (skipped otherwise, exit 77): installs the Debian package with apt, starts Imlovar
# from its desktop entry with gtk-launch under Xvfb, then removes the package and finds no file of
# it left. The machine is left as it was: the package, and anything apt had to add for it, is
# purged on every way out. A machine that already has a package named imlovar is left alone.
#   deb_install_test.sh OUT_DIR SOURCE_DIR VERSION
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$here/lib.sh"
out=$1 source_dir=$2 version=$3

if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: installing a package needs root"
  exit 77
fi
if dpkg-query -W -f='${Status}' imlovar 2>/dev/null | grep -qv '^unknown'; then
  echo "skipped: a package named imlovar is already on this machine; it is left alone"
  exit 77
fi
deb=$(realpath "$out/imlovar_${version}_$(dpkg --print-architecture).deb")
[ -f "$deb" ] || fail "no $deb"

tmp=$(mktemp -d /tmp/imlovar-deb-install.XXXXXX)
apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 -y -q "$@"; }

# What apt would add: the package itself, and any run-time dependency the machine lacks.
plan=$(apt-get -s install "$deb")
upgrades=$(awk '/^Inst / && $3 ~ /^\[/ {print $2}' <<<"$plan")
[ -z "$upgrades" ] || fail "apt would upgrade ${upgrades//$'\n'/ } for the package; not touching them"
added=$(awk '/^Inst /{print $2}' <<<"$plan")
grep -qx imlovar <<<"$added" || fail "apt would not install the package:"$'\n'"$plan"
cleanup() {
  # shellcheck disable=SC2086
  if dpkg-query -W -f='${Status}' $added 2>/dev/null | grep -q installed; then
    apt_get purge $added >>"$tmp/apt.log" 2>&1 || { cat "$tmp/apt.log" >&2; echo "FAIL: could not purge $added" >&2; }
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT

# The package's paths that are not on the machine yet must be gone again after removal.
dpkg-deb --contents "$deb" | awk '{print substr($6, 2)}' | sed 's:/$::' | grep . >"$tmp/paths"
while read -r path; do [ -e "$path" ] || echo "$path"; done <"$tmp/paths" >"$tmp/new-paths"

apt_get install "$deb" >"$tmp/apt.log" 2>&1 || fail "apt-get install: $(cat "$tmp/apt.log")"
echo "installed: ${added//$'\n'/ }"
[ "$(dpkg-query -W -f='${Status}' imlovar)" = "install ok installed" ] || fail "imlovar is not installed"
[ "$(command -v imlovar)" = /usr/bin/imlovar ] || fail "imlovar on the PATH is $(command -v imlovar)"

"$source_dir/tests/support/with-x.sh" "$here/run_installed.sh" /usr/bin/imlovar \
  gtk-launch "$APP_ID.desktop"

apt_get remove imlovar >>"$tmp/apt.log" 2>&1 || fail "apt-get remove: $(cat "$tmp/apt.log")"
dpkg-query -W -f='${Status}' imlovar 2>/dev/null | grep -q '^deinstall ok config-files$' &&
  fail "imlovar left configuration files behind"
left=$(while read -r path; do [ ! -e "$path" ] || echo "$path"; done <"$tmp/new-paths")
[ -z "$left" ] || fail "left behind after removal:"$'\n'"$left"
echo "removed: $(wc -l <"$tmp/new-paths") new paths gone"
