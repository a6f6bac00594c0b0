#!/usr/bin/env bash
# Renders the program icon's PNG sizes from quenbar.svg (needs rsvg-convert,
# Debian package librsvg2-bin). The PNGs are kept in the repository, so this
# runs only when the picture changes.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 32 48 256; do
    rsvg-convert -w "$size" -h "$size" quenbar.svg -o "quenbar-$size.png"
done
