#!/usr/bin/env bash
# Runs a command with the system's hunspell folder empty: a private mount namespace with an empty
# folder mounted over it (a user namespace too when not run as root). Nothing outside changes.
#   tests/shell/gtk/without-dictionaries.sh command args...
set -euo pipefail
empty=$(mktemp -d /tmp/imlovar-no-dictionaries.XXXXXX)
trap 'rmdir "$empty"' EXIT
namespaces=(--mount)
[ "$(id -u)" = 0 ] || namespaces+=(--map-root-user)
unshare "${namespaces[@]}" -- sh -c 'mount --bind "$0" /usr/share/hunspell && exec "$@"' "$empty" "$@"
