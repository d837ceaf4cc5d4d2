#!/usr/bin/env bash
# Runs a command inside a private X server (Xvfb, with RECORD and XTEST) and a private D-Bus
# session bus, so that tests can run side by side without touching the user's session.
#   tests/support/with-x.sh [--keep-at-bridge] command args...
# Exports DISPLAY, XDG_RUNTIME_DIR, XDG_CONFIG_HOME (fresh and empty), LANG=C.UTF-8 (the
# program speaks English unless a test asks for another language) and, unless asked to keep it,
# NO_AT_BRIDGE=1. The command's exit status is returned.
set -uo pipefail

at_bridge=0
if [ "${1:-}" = "--keep-at-bridge" ]; then at_bridge=1; shift; fi

tmp=$(mktemp -d /tmp/imlovar-x.XXXXXX)
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset +extension RECORD +extension XTEST \
  3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb=$!
cleanup() { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$tmp"; }
trap cleanup EXIT

for _ in $(seq 200); do
  [ -s "$tmp/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || { cat "$tmp/xvfb.log" >&2; exit 1; }
  sleep 0.05
done
[ -s "$tmp/display" ] || { echo "with-x: Xvfb did not start" >&2; exit 1; }

export DISPLAY=":$(tr -d '\n' <"$tmp/display")"
export XDG_RUNTIME_DIR="$tmp/run" XDG_CONFIG_HOME="$tmp/config"
mkdir -m 700 "$XDG_RUNTIME_DIR" && mkdir -p "$XDG_CONFIG_HOME"
unset WAYLAND_DISPLAY LANGUAGE LC_ALL LC_MESSAGES
export LANG=C.UTF-8
[ "$at_bridge" = 1 ] || export NO_AT_BRIDGE=1

dbus-run-session -- "$@"
