#!/usr/bin/env bash
# Starts or stops the local cloud on the address compiled into the app (the default port), for
# the end-to-end suites that drive the real program.   local_cloud_fixture.sh start|stop BUILD_DIR [PORT]
set -euo pipefail
action=$1
build_dir=$2
port=${3:-54321}
state="$build_dir/e2e-cloud"
pid_file="$state/pid"

case "$action" in
start)
  if [ -f "$pid_file" ] && kill -0 "$(cat "$pid_file")" 2>/dev/null; then kill "$(cat "$pid_file")"; sleep 0.2; fi
  rm -rf "$state"
  mkdir -p "$state"
  "$build_dir/bin/corvanta-localcloud" --control --port "$port" --data-dir "$state/data" > "$state/out" 2> "$state/log" &
  echo $! > "$pid_file"
  for _ in $(seq 1 150); do
    if grep -q "listening on" "$state/out" 2>/dev/null; then exit 0; fi
    kill -0 "$(cat "$pid_file")" 2>/dev/null || break
    sleep 0.1
  done
  echo "the local cloud did not start:" >&2
  cat "$state/log" >&2
  exit 1
  ;;
stop)
  if [ -f "$pid_file" ]; then kill "$(cat "$pid_file")" 2>/dev/null || true; rm -f "$pid_file"; fi
  ;;
esac
