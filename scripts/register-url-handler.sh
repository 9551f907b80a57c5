#!/usr/bin/env bash
# Makes this build of corvanta-ai the user's handler of "corvantaai:" URLs (the browser hands
# sign-in and payment returns over through it): the desktop entry, and the session bus's service
# file that starts the program when a launcher opens a link over D-Bus.
#   scripts/register-url-handler.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
here=$(dirname "$0")/..
data="${XDG_DATA_HOME:-$HOME/.local/share}"
apps="$data/applications"
services="$data/dbus-1/services"
mkdir -p "$apps" "$services"
# The entry of earlier builds, named before the application id was the desktop file's name.
rm -f "$apps/corvanta-ai.desktop"
sed "s|^Exec=.*|Exec=\"$program\" %u|" "$here/runner/linux/com.corvanta.ai.desktop" > "$apps/com.corvanta.ai.desktop"
sed "s|@CORVANTA_PROGRAM_PATH@|$program|" "$here/runner/linux/com.corvanta.ai.service.in" > "$services/com.corvanta.ai.service"
if command -v update-desktop-database >/dev/null 2>&1; then update-desktop-database "$apps" >/dev/null 2>&1 || true; fi
if command -v xdg-mime >/dev/null 2>&1; then xdg-mime default com.corvanta.ai.desktop x-scheme-handler/corvantaai || true; fi
