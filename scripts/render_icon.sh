#!/usr/bin/env bash
# Renders the program's icon, data/desktop/kavessa.svg, to the 256-pixel PNG committed beside
# it. Run after changing the SVG (needs librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/.."
rsvg-convert --width 256 --height 256 data/desktop/kavessa.svg -o data/desktop/kavessa.png
