#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test headless: once in an optimised build,
# then again under AddressSanitizer and UndefinedBehaviorSanitizer. Ends with CTest's summary.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

bash scripts/install-deps.sh
jobs=$(nproc)

bash scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DCORVANTA_SANITIZE=ON -DCORVANTA_BUILD_BENCH=OFF
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo

# Leaks of the system libraries' own caches (fontconfig, GLib) are not ours to mend.
export LSAN_OPTIONS="suppressions=$here/tests/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

echo "== tests under the sanitizers =="
bash scripts/with-test-session.sh ctest --test-dir build-asan --output-on-failure -j "$jobs"
echo "== tests =="
bash scripts/with-test-session.sh ctest --test-dir build --output-on-failure -j "$jobs"
