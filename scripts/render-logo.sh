#!/usr/bin/env bash
# Renders the logo's vector source to the transparent PNG the application ships.
# Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
rsvg-convert --width 512 --height 512 --keep-aspect-ratio \
  --output "$root/assets/logo-transparent.png" "$root/assets/source/logo-transparent.svg"
