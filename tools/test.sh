#!/usr/bin/env bash
# The whole test run from a fresh machine: installs what the build needs, builds the release
# and sanitizer trees in parallel, runs every test of the release tree and the unit and
# integration tests of the sanitizer tree.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh

jobs=$(nproc)
half=$(( jobs > 2 ? jobs / 2 : 1 ))

cmake --preset release >/dev/null
cmake --preset asan >/dev/null

# Both trees build at once when the machine has the cores for it.
cmake --build --preset release -j "$half" &
rel=$!
cmake --build --preset asan -j "$half" &
asn=$!
wait $rel
wait $asn

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

status=0
echo "== release: all tests"
ctest --preset release -j "$jobs" || status=1
echo "== asan: unit and integration tests"
ctest --preset asan -j "$jobs" -L 'unit|integration' || status=1
exit $status
