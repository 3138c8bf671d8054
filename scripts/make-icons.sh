#!/usr/bin/env bash
# Renders docs/harunire.svg into the hicolor PNG sizes under docs/icons/, which
# are committed: building the program needs no SVG renderer. Run it after
# changing the SVG (needs rsvg-convert from librsvg2-bin; optipng if present).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
svg=$root/docs/harunire.svg
for size in 16 22 24 32 48 64 128 256 512; do
  dir=$root/docs/icons/hicolor/${size}x${size}/apps
  mkdir -p "$dir"
  rsvg-convert --width "$size" --height "$size" --format png --output "$dir/harunire.png" "$svg"
  if command -v optipng >/dev/null; then optipng -quiet -o7 -strip all "$dir/harunire.png"; fi
done
