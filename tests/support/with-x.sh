#!/usr/bin/env bash
# Runs a command inside a private X server (Xvfb, with RECORD and XTEST) and a private D-Bus
# session bus, so that tests can run side by side without touching the user's session.
#   tests/support/with-x.sh [--keep-at-bridge] [--layouts us,uz] command args...
# Exports DISPLAY, XDG_RUNTIME_DIR, XDG_CONFIG_HOME and XDG_CACHE_HOME (fresh and empty),
# GTK_IM_MODULE (GTK's own), LANG=C.UTF-8 (the program speaks English unless a test asks for
# another language) and, unless asked to keep it, NO_AT_BRIDGE=1. The command's exit status is returned.
# --layouts starts the server with those layouts as its keyboard groups. Xvfb of Debian 12 keeps
# its first keymap whatever setxkbmap or xkbcomp send it, so the layouts are given at start: a
# private XKB folder whose rules name them for every model and layout. Without it the keymap is
# "us" alone, and xdotool types any other character through a keycode it binds for a moment.
set -uo pipefail

at_bridge=0
layouts=""
while [ $# -gt 0 ]; do
  case "$1" in
    --keep-at-bridge) at_bridge=1; shift ;;
    --layouts) layouts=$2; shift 2 ;;
    *) break ;;
  esac
done

tmp=$(mktemp -d /tmp/imlovar-x.XXXXXX)
xkb_args=()
if [ -n "$layouts" ]; then
  xkb_root=/usr/share/X11/xkb
  mkdir -p "$tmp/xkb/rules"
  for part in compat geometry keycodes symbols types; do ln -s "$xkb_root/$part" "$tmp/xkb/$part"; done
  symbols=pc group=1
  for layout in ${layouts//,/ }; do
    if [ "$group" = 1 ]; then symbols+="+$layout"; else symbols+="+$layout:$group"; fi
    group=$((group + 1))
  done
  cat >"$tmp/xkb/rules/evdev" <<EOF
! model = keycodes
  * = evdev+aliases(qwerty)
! model = geometry
  * = pc(pc105)
! model = types
  * = complete
! model = compat
  * = complete
! model = symbols
  * = $symbols+inet(evdev)
EOF
  xkb_args=(-xkbdir "$tmp/xkb")
fi
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset +extension RECORD +extension XTEST \
  "${xkb_args[@]}" 3>"$tmp/display" 2>"$tmp/xvfb.log" &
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
export XDG_RUNTIME_DIR="$tmp/run" XDG_CONFIG_HOME="$tmp/config" XDG_CACHE_HOME="$tmp/cache"
mkdir -m 700 "$XDG_RUNTIME_DIR" && mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
unset WAYLAND_DISPLAY LANGUAGE LC_ALL LC_MESSAGES
export LANG=C.UTF-8
# GTK's own input method, whatever the user's session uses: IBus's (GTK's default once ibus-gtk3
# is installed) has no daemon on this bus, and drops keys under load without one.
export GTK_IM_MODULE=gtk-im-context-simple
[ "$at_bridge" = 1 ] || export NO_AT_BRIDGE=1

dbus-run-session -- "$@"
