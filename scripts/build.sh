#!/usr/bin/env bash
# Configures and builds one tree.   scripts/build.sh BUILD_DIR [extra cmake args...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$1; shift
cmake -S "$here" -B "$build_dir" -G Ninja "$@" >/dev/null
ninja -C "$build_dir"
