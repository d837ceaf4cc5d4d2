#!/usr/bin/env bash
# Runs inside tests/support/with-x.sh. Starts an installed Imlovar through LAUNCHER (gtk-launch or
# gio launch of its desktop entry), checks that the process is the installed program, that its
# panel opens from the tray item and that it stays up; turns "Launch at login" on from the tray
# menu and checks the autostart entry starts the installed program; quits from the menu. The
# program must print nothing.
#   run_installed.sh INSTALLED_PROGRAM LAUNCHER ARGS...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$here/lib.sh"

program=$1
shift
output=$(mktemp /tmp/imlovar-output.XXXXXX)
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid"; fi
  rm -f "$output"
}
trap cleanup EXIT

# Polls COMMAND every 0.1 s for up to 30 s; only guards against hangs.
wait_for() {
  local _
  for _ in $(seq 300); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}

bus() { gdbus call --session "$@"; }
tray_item() {
  bus --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.ListNames | grep -oE 'org\.kde\.StatusNotifierItem-[0-9]+-1' | head -1
}
menu_id() {  # LABEL: the id of the tray menu item with that label
  bus --dest "$item" --object-path /MenuBar --method com.canonical.dbusmenu.GetLayout -- 0 -1 '[]' |
    grep -oP "<\(\K[0-9]+(?=, \{[^}]*'label': <'$1'>)"
}
click() {  # LABEL
  local id
  id=$(menu_id "$1") || fail "no menu item '$1'"
  bus --dest "$item" --object-path /MenuBar --method com.canonical.dbusmenu.Event \
    "$id" clicked '<int32 0>' 0 >/dev/null
}
panel_shown() { xdotool search --onlyvisible --pid "$pid" --name '^Imlovar$' >/dev/null 2>&1; }
alive() { kill -0 "$pid" 2>/dev/null; }

# Without a window manager the keyboard focus follows the pointer; keep it off the panel.
xdotool mousemove 1 1
"$@" >"$output" 2>&1 || fail "$* failed: $(cat "$output")"

item=""
wait_for tray_item >/dev/null || fail "no tray item appeared after $*"
item=$(tray_item)
pid=${item#org.kde.StatusNotifierItem-}
pid=${pid%-1}
[ "$(readlink "/proc/$pid/exe")" = "$program" ] ||
  fail "the started process runs $(readlink "/proc/$pid/exe"), not $program"
xdotool search --pid "$pid" --name '^Imlovar$' >/dev/null || fail "the program has no window"

# A left click on the tray icon opens the panel.
bus --dest "$item" --object-path /StatusNotifierItem \
  --method org.kde.StatusNotifierItem.Activate 0 0 >/dev/null
wait_for panel_shown || fail "the panel did not open"
sleep 1
alive || fail "the program ended"

autostart=$XDG_CONFIG_HOME/autostart/Imlovar.desktop
click "Launch at login"
wait_for test -s "$autostart" || fail "no autostart entry was written"
exec_line=$(desktop_value Exec "$autostart")
[ "$exec_line" = "$program" ] || fail "the autostart entry runs '$exec_line', not $program"
report=$(desktop-file-validate "$autostart" 2>&1) || fail "autostart entry: $report"
echo "autostart entry: Exec=$exec_line"

click Quit
wait_for bash -c '! kill -0 '"$pid"' 2>/dev/null' || fail "the program did not quit"
pid=""
[ ! -s "$output" ] || fail "the program printed:"$'\n'"$(cat "$output")"
echo "started with '$*', ran $program, quit from the menu, printed nothing"
