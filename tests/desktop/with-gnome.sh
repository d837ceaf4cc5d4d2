#!/usr/bin/env bash
# Runs a command beside a headless GNOME Shell (Wayland only, one virtual monitor), as a user
# session would have it: its own session bus, a private bus standing in for the system bus
# (gnome-shell will not start without one), fresh XDG folders. gnome-shell starts ibus-daemon
# itself; it inherits IBUS_COMPONENT_PATH, so DIR's components (ours) are known. gnome-shell
# refuses to run as root: as root, the whole run is done as the unprivileged user
# "imlovar-test", made here once.
#   tests/desktop/with-gnome.sh [--components DIR] [--sources 'SOURCES'] command args...
# SOURCES is the GVariant of org.gnome.desktop.input-sources sources, set before the shell starts.
# The command gets WAYLAND_DISPLAY, XDG_RUNTIME_DIR, HOME, DBUS_SESSION_BUS_ADDRESS, GDK_BACKEND
# and IBUS_ADDRESS (once the daemon is up); the shell's log is in $GNOME_SHELL_LOG. Its exit
# status is returned.
set -uo pipefail

components=""
sources="[]"
while [ $# -gt 0 ]; do
  case "$1" in
    --components) components=$2; shift 2 ;;
    --sources) sources=$2; shift 2 ;;
    *) break ;;
  esac
done

# Without the desktop the command runs alone, told why (its tests skip).
if ! command -v gnome-shell >/dev/null; then
  IMLOVAR_DESKTOP_MISSING="gnome-shell is not installed" exec "$@"
fi

tmp=$(mktemp -d /tmp/imlovar-gnome.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
chmod 755 "$tmp"

run_as=()
if [ "$(id -u)" -eq 0 ]; then
  user=imlovar-test
  id "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user" ||
    { echo "with-gnome: cannot create the user $user" >&2; exit 1; }
  run_as=(setpriv --reuid="$user" --regid="$user" --clear-groups --)
  mkdir -p "$tmp/user" && chown "$user:" "$tmp/user"
else
  mkdir -p "$tmp/user"
fi
"${run_as[@]}" mkdir -p "$tmp/user/home" "$tmp/user/config" "$tmp/user/cache" "$tmp/user/data"
"${run_as[@]}" mkdir -m 700 "$tmp/user/run"

"${run_as[@]}" env -i PATH="$PATH" LANG=C.UTF-8 \
  HOME="$tmp/user/home" XDG_RUNTIME_DIR="$tmp/user/run" XDG_CONFIG_HOME="$tmp/user/config" \
  XDG_CACHE_HOME="$tmp/user/cache" XDG_DATA_HOME="$tmp/user/data" \
  XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME \
  IBUS_COMPONENT_PATH="${components:+$components:}/usr/share/ibus/component" \
  GNOME_SHELL_LOG="$tmp/user/gnome-shell.log" SOURCES="$sources" \
  GDK_BACKEND=wayland NO_AT_BRIDGE=1 \
  dbus-run-session -- bash -c '
    system_bus="$XDG_RUNTIME_DIR/system_bus_socket"
    dbus-daemon --session --nofork --address="unix:path=$system_bus" 2>/dev/null &
    system=$!
    export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$system_bus"
    gsettings set org.gnome.desktop.input-sources sources "$SOURCES" || exit 1
    gsettings set org.gnome.desktop.interface enable-animations false
    gnome-shell --headless --wayland --no-x11 --virtual-monitor 1280x800 >"$GNOME_SHELL_LOG" 2>&1 &
    shell=$!
    stop() { kill "$shell" 2>/dev/null; wait "$shell" 2>/dev/null; kill "$system" 2>/dev/null; wait "$system" 2>/dev/null; }
    # Ready once the shell owns its name and its Wayland socket is there.
    for _ in $(seq 600); do
      gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.NameHasOwner org.gnome.Shell 2>/dev/null | grep -q true &&
        compgen -G "$XDG_RUNTIME_DIR/wayland-*.lock" >/dev/null && break
      kill -0 "$shell" 2>/dev/null || { cat "$GNOME_SHELL_LOG" >&2; stop; exit 1; }
      sleep 0.1
    done
    lock=$(compgen -G "$XDG_RUNTIME_DIR/wayland-*.lock" | head -n1)
    [ -n "$lock" ] || { echo "with-gnome: gnome-shell did not start" >&2; cat "$GNOME_SHELL_LOG" >&2; stop; exit 1; }
    lock=${lock##*/}
    export WAYLAND_DISPLAY=${lock%.lock}
    # The daemon the shell started writes its address where libibus looks for it.
    for _ in $(seq 200); do
      address=$(ibus address 2>/dev/null) && [ -n "$address" ] && [ "$address" != "(null)" ] && break
      sleep 0.1
    done
    export IBUS_ADDRESS="$address"
    "$@"
    status=$?
    stop
    exit $status
  ' with-gnome "$@"
