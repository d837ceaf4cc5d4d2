#!/usr/bin/env bash
# Runs a command beside a private ibus-daemon on a private D-Bus session bus, without a display,
# so that tests can run side by side without touching the user's session.
#   tests/support/with-ibus.sh [--components DIR] command args...
# DIR holds extra IBus component files (ours); the system's come after them. Exports HOME and the
# XDG folders (fresh and empty), IBUS_ADDRESS and IBUS_COMPONENT_PATH, and unsets DISPLAY and
# WAYLAND_DISPLAY. The command's exit status is returned.
set -uo pipefail

components=""
if [ "${1:-}" = "--components" ]; then components=$2; shift 2; fi

tmp=$(mktemp -d /tmp/imlovar-ibus.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
export HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/run" XDG_CONFIG_HOME="$tmp/config"
export XDG_CACHE_HOME="$tmp/cache" XDG_DATA_HOME="$tmp/data"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY
export NO_AT_BRIDGE=1
export IBUS_ADDRESS="unix:path=$tmp/ibus.socket"
export IBUS_COMPONENT_PATH="${components:+$components:}/usr/share/ibus/component"
export IBUS_DAEMON_LOG="$tmp/ibus-daemon.log"

# ibus-daemon ends with its parent, so the shell that starts it stays until the command is done.
dbus-run-session -- bash -c '
  ibus-daemon --panel=disable --config=disable --emoji-extension=disable --cache=none \
    --address="$IBUS_ADDRESS" 2>"$IBUS_DAEMON_LOG" &
  daemon=$!
  socket=${IBUS_ADDRESS#unix:path=}
  for _ in $(seq 200); do
    [ -S "$socket" ] && break
    kill -0 "$daemon" 2>/dev/null || { cat "$IBUS_DAEMON_LOG" >&2; exit 1; }
    sleep 0.05
  done
  [ -S "$socket" ] || { echo "with-ibus: ibus-daemon did not start" >&2; exit 1; }
  "$@"
  status=$?
  kill "$daemon" 2>/dev/null
  wait "$daemon" 2>/dev/null
  exit $status
' with-ibus "$@"
