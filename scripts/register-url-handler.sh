#!/usr/bin/env bash
# Makes this build of corvanta-ai the user's handler of "corvantaai:" URLs (the browser hands
# sign-in and payment returns over through it): the desktop entry, and the session bus's service
# file that starts the program when a launcher opens a link over D-Bus (and, when the
# program's path would need quoting there, a link to it under a plain path).
#   scripts/register-url-handler.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
here=$(dirname "$0")/..
data="${XDG_DATA_HOME:-$HOME/.local/share}"
apps="$data/applications"
services="$data/dbus-1/services"

# Outside a desktop environment xdg-open runs the Exec line's first word as it stands (no
# unquoting) and splits the rest at blanks, so the line names the program by a path that needs
# no quoting: its own, or else a link to it in the data folder.
plain_path() { [[ $1 != *[!A-Za-z0-9/._+,:@-]* ]]; }
launcher=$data/com.corvanta.ai/corvanta-ai
if plain_path "$program"; then
  rm -f "$launcher"
  exec_path=$program
elif plain_path "$launcher"; then
  mkdir -p "$(dirname "$launcher")"
  ln -sfn "$program" "$launcher"
  exec_path=$launcher
else
  echo "register-url-handler: neither $program nor $launcher can be named in a desktop entry without quotes;" \
       "move the program or set XDG_DATA_HOME to a folder whose path has only letters, digits and /._+,:@-" >&2
  exit 1
fi
mkdir -p "$apps" "$services"

# The entry of earlier builds, named before the application id was the desktop file's name.
rm -f "$apps/corvanta-ai.desktop"
sed "s|^Exec=.*|Exec=$exec_path %u|" "$here/runner/linux/com.corvanta.ai.desktop" > "$apps/com.corvanta.ai.desktop"
sed "s|@CORVANTA_PROGRAM_PATH@|$exec_path|" "$here/runner/linux/com.corvanta.ai.service.in" > "$services/com.corvanta.ai.service"
if command -v update-desktop-database >/dev/null 2>&1; then update-desktop-database "$apps" >/dev/null 2>&1 || true; fi
if command -v xdg-mime >/dev/null 2>&1; then xdg-mime default com.corvanta.ai.desktop x-scheme-handler/corvantaai || true; fi
