#!/usr/bin/env bash
# Makes this build of corvanta-ai the user's handler of "corvantaai:" URLs (the browser hands
# sign-in and payment returns over through it).   scripts/register-url-handler.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
apps="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
mkdir -p "$apps"
sed "s|^Exec=.*|Exec=\"$program\" %u|" "$(dirname "$0")/../runner/linux/corvanta-ai.desktop" > "$apps/corvanta-ai.desktop"
if command -v update-desktop-database >/dev/null 2>&1; then update-desktop-database "$apps" >/dev/null 2>&1 || true; fi
if command -v xdg-mime >/dev/null 2>&1; then xdg-mime default corvanta-ai.desktop x-scheme-handler/corvantaai || true; fi
