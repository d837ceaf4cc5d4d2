#!/usr/bin/env bash
# Runs a command inside a headless Wayland compositor (sway: no outputs to show, pixman rendering,
# no input devices but the virtual keyboards that wtype makes), beside a private D-Bus session bus
# and a private ibus-daemon, so that Wayland end-to-end runs touch nothing of the user's session.
#   tests/support/with-sway.sh [--components DIR] command args...
# sway refuses to run as root: as root, the whole run (sway, ibus-daemon, the command) is done as
# the unprivileged user "imlovar-test", made here once. DIR holds extra IBus component files
# (ours). The command gets WAYLAND_DISPLAY, XDG_RUNTIME_DIR, HOME and the XDG folders (fresh and
# empty), SWAYSOCK, IBUS_ADDRESS, GDK_BACKEND=wayland and GTK_IM_MODULE=ibus; DISPLAY is unset. Logs of
# sway and ibus-daemon are in $SWAY_LOG and $IBUS_DAEMON_LOG. The command's exit status is
# returned.
set -uo pipefail

components=""
if [ "${1:-}" = "--components" ]; then components=$2; shift 2; fi

tmp=$(mktemp -d /tmp/imlovar-sway.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
chmod 755 "$tmp"

run_as=()
if [ "$(id -u)" -eq 0 ]; then
  user=imlovar-test
  id "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user" ||
    { echo "with-sway: cannot create the user $user" >&2; exit 1; }
  run_as=(setpriv --reuid="$user" --regid="$user" --clear-groups --)
  mkdir -p "$tmp/user" && chown "$user:" "$tmp/user"
else
  mkdir -p "$tmp/user"
fi
"${run_as[@]}" mkdir -p "$tmp/user/home" "$tmp/user/config" "$tmp/user/cache" "$tmp/user/data"
"${run_as[@]}" mkdir -m 700 "$tmp/user/run"

cat >"$tmp/sway.config" <<'CONFIG'
# Nothing but a compositor: no bar, no key bindings, windows fill the output.
output * resolution 1280x800
default_border none
xwayland disable
CONFIG

# The inner script runs as the test user; everything it makes lives under $tmp/user.
"${run_as[@]}" env -i PATH="$PATH" LANG=C.UTF-8 \
  HOME="$tmp/user/home" XDG_RUNTIME_DIR="$tmp/user/run" XDG_CONFIG_HOME="$tmp/user/config" \
  XDG_CACHE_HOME="$tmp/user/cache" XDG_DATA_HOME="$tmp/user/data" \
  IBUS_ADDRESS="unix:path=$tmp/user/ibus.socket" \
  IBUS_COMPONENT_PATH="${components:+$components:}/usr/share/ibus/component" \
  IBUS_DAEMON_LOG="$tmp/user/ibus-daemon.log" SWAY_LOG="$tmp/user/sway.log" \
  SWAY_CONFIG="$tmp/sway.config" \
  WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
  GDK_BACKEND=wayland GTK_IM_MODULE=ibus NO_AT_BRIDGE=1 \
  dbus-run-session -- bash -c '
    # ibus-daemon ends with its parent, so this shell stays until the command is done.
    ibus-daemon --panel=disable --config=disable --emoji-extension=disable --cache=none \
      --address="$IBUS_ADDRESS" 2>"$IBUS_DAEMON_LOG" &
    daemon=$!
    sway -c "$SWAY_CONFIG" >"$SWAY_LOG" 2>&1 &
    sway=$!
    stop() { kill "$sway" "$daemon" 2>/dev/null; wait "$sway" "$daemon" 2>/dev/null; }
    socket=${IBUS_ADDRESS#unix:path=}
    for _ in $(seq 200); do
      [ -S "$socket" ] && compgen -G "$XDG_RUNTIME_DIR/wayland-*.lock" >/dev/null && break
      kill -0 "$daemon" 2>/dev/null || { cat "$IBUS_DAEMON_LOG" >&2; stop; exit 1; }
      kill -0 "$sway" 2>/dev/null || { cat "$SWAY_LOG" >&2; stop; exit 1; }
      sleep 0.05
    done
    lock=$(compgen -G "$XDG_RUNTIME_DIR/wayland-*.lock" | head -n1)
    [ -S "$socket" ] && [ -n "$lock" ] ||
      { echo "with-sway: sway or ibus-daemon did not start" >&2; cat "$SWAY_LOG" >&2; stop; exit 1; }
    lock=${lock##*/}
    export WAYLAND_DISPLAY=${lock%.lock}
    SWAYSOCK=$(compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock" | head -n1)
    export SWAYSOCK
    "$@"
    status=$?
    stop
    exit $status
  ' with-sway "$@"
