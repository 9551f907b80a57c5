#!/usr/bin/env bash
# Builds the application and runs it against the local cloud with demo data.
# The local cloud keeps its data in ~/.local/share/corvanta-localcloud and is seeded with the
# demo account (demo@corvanta.test / corvanta-demo) on first start.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C build corvanta_ai corvanta_localcloud

cloud_url=http://127.0.0.1:54321
if ! curl -s -o /dev/null "$cloud_url/site"; then
  build/bin/corvanta-localcloud > build/localcloud.out 2> build/localcloud.log &
  cloud_pid=$!
  trap 'kill $cloud_pid 2>/dev/null || true' EXIT
  for _ in $(seq 1 100); do
    grep -q "listening on" build/localcloud.out 2>/dev/null && break
    kill -0 $cloud_pid 2>/dev/null || { cat build/localcloud.log >&2; exit 1; }
    sleep 0.1
  done
  echo "local cloud: $cloud_url (log: build/localcloud.log)"
fi

bash scripts/register-url-handler.sh build/bin/corvanta-ai
build/bin/corvanta-ai "$@"
