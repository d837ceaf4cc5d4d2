#!/usr/bin/env bash
# The Debian package: its name, control fields (run-time dependencies from dpkg-shlibdeps) and
# files, unpacked with dpkg-deb into a scratch root and checked like an installed tree.
#   deb_contents_test.sh OUT_DIR SOURCE_DIR VERSION
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$here/lib.sh"
out=$1 source_dir=$2 version=$3

deb=$out/imlovar_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $deb; built: $(ls "$out")"
tmp=$(mktemp -d /tmp/imlovar-deb.XXXXXX)
trap 'rm -rf "$tmp"' EXIT

field() { dpkg-deb --field "$deb" "$1"; }
for pair in Package=imlovar "Version=$version" "Architecture=$(dpkg --print-architecture)" \
  Section=utils Priority=optional "Recommends=at-spi2-core, hunspell-uz, hunspell-en-us, hunspell-ru"; do
  [ "$(field "${pair%%=*}")" = "${pair#*=}" ] || fail "${pair%%=*} is '$(field "${pair%%=*}")'"
done
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer '$(field Maintainer)'"
[ "$(field Description | head -1)" = "Uzbek script live converter" ] || fail "Description: $(field Description)"
[ "$(field Description | wc -l)" -gt 2 ] || fail "no long description"
long=$(field Description | awk 'length > 80')
[ -z "$long" ] || fail "description lines longer than 79 characters: $long"
# dpkg-shlibdeps names the libraries the program links, with the least versions it needs where
# the libraries say so.
depends=$(field Depends)
echo "Depends: $depends"
for lib in libc6 libstdc++6 libglib2.0-0 libgtk-3-0 libwebkit2gtk-4.1-0 libx11-6 libxtst6 libbrotli1 \
  libdbusmenu-gtk3-4; do
  [[ ", $depends," =~ ", $lib"( \(|,) ]] || fail "Depends lacks $lib"
done
for lib in libc6 libstdc++6 libgtk-3-0 libwebkit2gtk-4.1-0; do
  [[ ", $depends," == *", $lib (>= "* ]] || fail "Depends lacks a least version of $lib"
done

# Everything belongs to root, and nothing is writable by others.
owners=$(dpkg-deb --contents "$deb" | awk '$2 != "root/root" || $1 ~ /^.{8}w/')
[ -z "$owners" ] || fail "entries with other owners or world-writable: $owners"

dpkg-deb --extract "$deb" "$tmp/root"
check_tree "$tmp/root" "$source_dir" "$version"
