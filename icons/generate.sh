#!/usr/bin/env bash
# Regenerates the bundle icons from icon.svg. The outputs are committed, so building the program
# needs none of these tools (rsvg-convert, png2icns from icnsutils, ImageMagick's convert).
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

render() {  # size output
  rsvg-convert --width "$1" --height "$1" --format png icon.svg -o "$tmp/raw.png"
  # Plain RGBA without time stamps, so a rebuild gives the same bytes.
  convert "$tmp/raw.png" -alpha on -define png:color-type=6 -strip "$2"
}

render 32 32x32.png
render 128 128x128.png
render 256 128x128@2x.png
for size in 16 48 256 512; do render "$size" "$tmp/$size.png"; done

png2icns icon.icns "$tmp/16.png" 32x32.png 128x128.png "$tmp/256.png" "$tmp/512.png" >/dev/null
convert "$tmp/16.png" 32x32.png "$tmp/48.png" "$tmp/256.png" icon.ico
