#!/usr/bin/env bash
# build-demo.sh OUTDIR: writes the local cloud's demo folder (demo.json, audio/, mindmaps/).
# Uses $CORVANTA_DEMO_MINDMAP as the mind-map drawer when set; otherwise builds it once into
# $CORVANTA_DEMO_BUILD (default: ~/.cache/corvanta-demo-build) from this folder's CMakeLists.txt.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 OUTDIR" >&2
  exit 2
fi
outdir=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

for tool in espeak-ng sox soxi python3; do
  command -v "$tool" >/dev/null || { echo "build-demo: '$tool' is missing (scripts/install-deps.sh)" >&2; exit 1; }
done
# The Korean voice ships with espeak-ng-data; a stripped install lacks it and would speak nothing.
espeak-ng --voices=ko | grep -qw ko || { echo "build-demo: espeak-ng has no Korean voice" >&2; exit 1; }

tool=${CORVANTA_DEMO_MINDMAP:-}
if [ -z "$tool" ]; then
  build=${CORVANTA_DEMO_BUILD:-${XDG_CACHE_HOME:-$HOME/.cache}/corvanta-demo-build}
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  fi
  cmake --build "$build" --target corvanta_demo_mindmap >/dev/null
  tool=$build/corvanta_demo_mindmap
fi
[ -x "$tool" ] || { echo "build-demo: mind-map drawer '$tool' is not executable" >&2; exit 1; }

# Qt wants a runtime folder; a private one keeps its warning out of the output.
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$runtime}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

python3 "$here/build_demo.py" "$outdir" --mindmap-tool "$tool"
# Listens to the result: a transcript start that drifted from its audio fails the build.
python3 "$here/check_demo.py" "$outdir"
