#!/usr/bin/env bash
# Runs a command inside a private D-Bus session with an unlocked keyring and a throwaway
# home, so tests never touch the user's own keyring or files.
#   scripts/with-test-session.sh COMMAND [ARGS...]
set -euo pipefail

if [ -z "${CORVANTA_IN_TEST_SESSION:-}" ]; then
  scratch=$(mktemp -d /tmp/corvanta-test-session.XXXXXX)
  trap 'rm -rf "$scratch"' EXIT
  mkdir -p "$scratch/home" "$scratch/runtime"
  chmod 700 "$scratch/runtime"
  export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" XDG_DATA_HOME="$scratch/home/.local/share"
  export XDG_CONFIG_HOME="$scratch/home/.config" XDG_CACHE_HOME="$scratch/home/.cache"
  export CORVANTA_IN_TEST_SESSION=1
  status=0
  dbus-run-session -- "$0" "$@" || status=$?
  exit $status
fi

# Inside the session bus: start the keyring's secret service, unlocked with a throwaway password.
eval "$(printf %s corvanta-test | gnome-keyring-daemon --unlock --components=secrets 2>/dev/null)" || true
gdbus wait --session --timeout 5 org.freedesktop.secrets >/dev/null 2>&1 || echo "warning: no Secret Service on the test bus" >&2
exec "$@"
