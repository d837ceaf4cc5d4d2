#!/usr/bin/env bash
# Runs a command beside a headless KWin (Wayland, a virtual output), with ibus-wayland as its
# input method and a private ibus-daemon behind it, in a session bus and fresh XDG folders of its
# own. KWin lets the run fake key presses (KWIN_WAYLAND_NO_PERMISSION_CHECKS). Its keyboard
# layouts are US and Uzbek Cyrillic (KDE applies no layout of an IBus engine); the command
# switches between them over D-Bus. kwin_wayland refuses to run as root: as root, the whole run
# is done as the unprivileged user "imlovar-test", made here once. The installed binary carries a
# file capability that a container may refuse to grant (exec fails); a copy without it is run.
#   tests/desktop/with-kwin.sh [--components DIR] command args...
# The command gets WAYLAND_DISPLAY, XDG_RUNTIME_DIR, HOME, DBUS_SESSION_BUS_ADDRESS, GDK_BACKEND
# and IBUS_ADDRESS; KWin's log is in $KWIN_LOG. Its exit status is returned.
set -uo pipefail

components=""
if [ "${1:-}" = "--components" ]; then components=$2; shift 2; fi

# Without the desktop the command runs alone, told why (its tests skip).
for program in kwin_wayland /usr/libexec/ibus-wayland; do
  if ! command -v "$program" >/dev/null; then
    IMLOVAR_DESKTOP_MISSING="$program is not installed" exec "$@"
  fi
done

tmp=$(mktemp -d /tmp/imlovar-kwin.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
chmod 755 "$tmp"
mkdir -p "$tmp/bin"
cp "$(command -v kwin_wayland)" "$tmp/bin/kwin_wayland"

run_as=()
if [ "$(id -u)" -eq 0 ]; then
  user=imlovar-test
  id "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user" ||
    { echo "with-kwin: cannot create the user $user" >&2; exit 1; }
  run_as=(setpriv --reuid="$user" --regid="$user" --clear-groups --)
  mkdir -p "$tmp/user" && chown "$user:" "$tmp/user"
else
  mkdir -p "$tmp/user"
fi
"${run_as[@]}" mkdir -p "$tmp/user/home" "$tmp/user/config" "$tmp/user/cache" "$tmp/user/data"
"${run_as[@]}" mkdir -m 700 "$tmp/user/run"
"${run_as[@]}" tee "$tmp/user/config/kxkbrc" >/dev/null <<'CONFIG'
[Layout]
LayoutList=us,uz
Use=true
CONFIG

"${run_as[@]}" env -i PATH="$tmp/bin:$PATH" LANG=C.UTF-8 \
  HOME="$tmp/user/home" XDG_RUNTIME_DIR="$tmp/user/run" XDG_CONFIG_HOME="$tmp/user/config" \
  XDG_CACHE_HOME="$tmp/user/cache" XDG_DATA_HOME="$tmp/user/data" \
  XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE \
  IBUS_ADDRESS="unix:path=$tmp/user/ibus.socket" \
  IBUS_COMPONENT_PATH="${components:+$components:}/usr/share/ibus/component" \
  IBUS_DAEMON_LOG="$tmp/user/ibus-daemon.log" KWIN_LOG="$tmp/user/kwin.log" \
  KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 KWIN_COMPOSE=Q QT_QPA_PLATFORM=offscreen \
  GDK_BACKEND=wayland NO_AT_BRIDGE=1 \
  dbus-run-session -- bash -c '
    ibus-daemon --panel=disable --config=disable --emoji-extension=disable --cache=none \
      --address="$IBUS_ADDRESS" 2>"$IBUS_DAEMON_LOG" &
    daemon=$!
    socket=${IBUS_ADDRESS#unix:path=}
    for _ in $(seq 200); do [ -S "$socket" ] && break; sleep 0.05; done
    env -u QT_QPA_PLATFORM kwin_wayland --virtual --width 1280 --height 800 --no-lockscreen \
      --no-global-shortcuts --no-kactivities --inputmethod /usr/libexec/ibus-wayland \
      >"$KWIN_LOG" 2>&1 &
    kwin=$!
    stop() { kill "$kwin" "$daemon" 2>/dev/null; wait "$kwin" "$daemon" 2>/dev/null; }
    for _ in $(seq 600); do
      compgen -G "$XDG_RUNTIME_DIR/wayland-*.lock" >/dev/null && break
      kill -0 "$kwin" 2>/dev/null || { cat "$KWIN_LOG" >&2; stop; exit 1; }
      sleep 0.1
    done
    lock=$(compgen -G "$XDG_RUNTIME_DIR/wayland-*.lock" | head -n1)
    [ -S "$socket" ] && [ -n "$lock" ] ||
      { echo "with-kwin: kwin or ibus-daemon did not start" >&2; cat "$KWIN_LOG" >&2; stop; exit 1; }
    lock=${lock##*/}
    export WAYLAND_DISPLAY=${lock%.lock}
    "$@"
    status=$?
    stop
    exit $status
  ' with-kwin "$@"
