#!/usr/bin/env bash
# Run by tests/support/with-sway.sh: our engine (the probe) made the desktop's input source, a
# GTK window on the Wayland display, and wtype typing into it. The text must arrive through IBus
# (the probe counts the keys) and the probe's replacement must land in the window.
#   sway_harness_test.sh PROBE EDITOR
set -uo pipefail
probe=$1 editor=$2

fail() { echo "sway harness: $*" >&2; exit 1; }

coproc PROBE { "$probe"; }
read -r -t 20 line <&"${PROBE[0]}" && [ "$line" = ready ] || fail "the engine did not register"
# What the desktop does when the user picks the input source ("ibus engine" would also run
# setxkbmap, which needs X).
gdbus call --address "$IBUS_ADDRESS" --dest org.freedesktop.IBus --object-path /org/freedesktop/IBus \
  --method org.freedesktop.IBus.SetGlobalEngine imlovar-cyrillic >/dev/null ||
  fail "ibus would not switch to our engine"

coproc EDITOR { "$editor" 2>/dev/null; }
read -r -t 30 line <&"${EDITOR[0]}" && [[ $line == ready* ]] || fail "the editor did not start"

editor_text() {
  local answer
  echo text >&"${EDITOR[1]}"
  read -r -t 10 answer <&"${EDITOR[0]}" || return 1
  printf '%b' "$(sed 's/../\\x&/g' <<<"${answer#text }")"
}

probe_keys() {
  local answer
  echo keys >&"${PROBE[1]}"
  read -r -t 10 answer <&"${PROBE[0]}" || return 1
  echo "${answer#keys }"
}

expect_text() {
  local want=$1 got=""
  for _ in $(seq 100); do
    got=$(editor_text)
    [ "$got" = "$want" ] && return 0
    sleep 0.1
  done
  fail "the window shows «$got», not «$want»"
}

# One wtype process per text, after a pause that lets the compositor map its virtual keyboard,
# and 20 ms between keys: GTK's IBus module (asynchronous by default) puts each key the engine
# let through back into GTK's event queue, while the engine's edits are applied as they arrive,
# so an edit made while the window is still keys behind lands in the wrong place. At full wtype
# speed the window was five keys behind the engine.
wtype -s 300 -d 20 "salom " || fail "wtype failed"
expect_text "salom "
[ "$(probe_keys)" = 6 ] || fail "the engine saw $(probe_keys) keys, not 6: IBus is not in the path"

wtype -s 300 -d 20 "shahar " || fail "wtype failed"
expect_text "salom şahar "
wtype -s 300 -d 20 "шаҳар" || fail "wtype failed"
expect_text "salom şahar шаҳар"
echo "sway harness: wtype → sway → GTK (Wayland) → IBus → our engine → the window: ok"
