#!/usr/bin/env bash
# Brings a Debian 12 machine up to what Imlovar needs, then builds the page and the host.
# Idempotent: each step is skipped when its result is already there.
#   scripts/setup.sh [build-dir]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build}

APT_PACKAGES=(
  build-essential cmake ninja-build pkg-config clang
  libgtk-3-dev libwebkit2gtk-4.1-dev libx11-dev libx11-xcb-dev libxcb-xkb-dev libxcb-record0-dev libxtst-dev libxi-dev libxkbcommon-dev
  libxkbcommon-x11-dev libatspi2.0-dev libdbusmenu-glib-dev libdbusmenu-gtk3-dev
  libasio-dev nlohmann-json3-dev libutfcpp-dev libbrotli-dev brotli libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool x11-xkb-utils x11-utils xauth dbus dbus-x11 at-spi2-core xterm
  chromium nodejs npm
  file desktop-file-utils appstream gettext libgtk-3-bin libglib2.0-bin
  ibus ibus-gtk3 libibus-1.0-dev gsettings-desktop-schemas sway wtype
  hunspell-uz hunspell-en-us hunspell-ru
  gnome-shell mutter libgtk-4-dev ibus-gtk4 kwin-wayland ibus-wayland plasma-wayland-protocols libwayland-dev
)

sudo_if_needed() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

missing=()
for p in "${APT_PACKAGES[@]}"; do
  # nodejs/npm only matter when no node is on the PATH at all.
  if { [ "$p" = nodejs ] || [ "$p" = npm ]; } && command -v node >/dev/null && command -v npm >/dev/null; then
    continue
  fi
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_if_needed apt-get update -qq
  sudo_if_needed env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

node_major=$(node -p 'process.versions.node.split(".")[0]')
if [ "$node_major" -lt 20 ]; then
  echo "setup: Node.js 20 or newer is needed (found $(node --version))" >&2
  exit 1
fi

# Page dependencies: reinstall only when the lock file changed.
stamp=web/node_modules/.imlovar-lock-stamp
lock_sum=$(sha256sum web/package-lock.json | cut -d' ' -f1)
if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$lock_sum" ]; then
  (cd web && npm ci --no-audit --no-fund --loglevel=error)
  echo "$lock_sum" > "$stamp"
fi

# The page is embedded into the host, so it is built first.
(cd web && npm run --silent build)

if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$BUILD_DIR"
