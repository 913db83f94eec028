#!/usr/bin/env bash
# Renders the program's icon (assets/icons/setchatik.svg, drawn for this
# program) at every size the desktop asks for. Run by hand after changing the
# drawing; the PNGs are kept in the repository so the build needs no renderer.
set -euo pipefail
cd "$(dirname "$0")/../../assets/icons"
for size in 16 22 24 32 48 64 128 256; do
  convert -background none -density 384 setchatik.svg -resize "${size}x${size}" "setchatik-${size}.png"
done
