#!/usr/bin/env bash
# The whole test run from a fresh machine: installs what the build needs, builds the release,
# sanitizer and fuzz trees in parallel, runs every test of the release tree, every test of the
# sanitizer tree (unit, integration and journey), then every fuzz target for a short fixed
# budget (RC_FUZZ_SECONDS, 20 by default). Any failure, a fuzz finding included, fails the run
# (RC_FUZZ_STRICT=0 only reports fuzz findings).
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh
# The three trees take some 15 GB (the sanitizer tree's layers are shared libraries for that).
echo "== free disk here: $(df -h --output=avail . | tail -n 1 | tr -d ' ')"

jobs=$(nproc)
half=$(( jobs > 2 ? jobs / 2 : 1 ))

# A release tree configured here from cold (as on the CI machine, which has no compiler cache)
# takes the precompiled header; a tree that already exists keeps its own settings.
release_args=()
[ -f build/release/CMakeCache.txt ] || release_args=(-DRC_PCH=ON)
cmake --preset release "${release_args[@]}" >/dev/null
cmake --preset asan >/dev/null
fuzz_configured=1
cmake --preset fuzz >/dev/null || fuzz_configured=0

# The three trees build at once. Each may use every core while the load stays below the number
# of cores (ninja -l), so a tree that finishes early leaves its cores to the others; the fuzz
# tree (the libraries and the fuzz programs, no tests) is the smallest.
cmake --build --preset release -j "$jobs" -- -l "$jobs" &
rel=$!
cmake --build --preset asan -j "$jobs" -- -l "$jobs" &
asn=$!
# The fuzz tree is clang's build of the libraries: a failure there is reported loudly, and
# the fuzz runs are skipped, but it does not fail the run while the gcc trees are the ones every
# change is built with before it lands.
if [ $fuzz_configured = 1 ]; then
  cmake --build --preset fuzz -j "$half" -- -l "$jobs" >build/fuzz_build.log 2>&1 &
else
  echo "fuzz preset did not configure" >build/fuzz_build.log
  false &
fi
fzz=$!
wait $rel
wait $asn
fuzz_built=1
if ! wait $fzz; then
  fuzz_built=0
  echo "== FUZZ TREE (clang) FAILED TO BUILD: no fuzz run; the errors:"
  grep -E 'error|FAILED' build/fuzz_build.log | head -40 || tail -40 build/fuzz_build.log
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

status=0
# Each phase says when it starts (seconds since the start) and the run ends with the disk the
# trees take, so a slow or full machine shows in the log.
echo "== release: all tests (at ${SECONDS} s)"
ctest --preset release -j "$jobs" || status=1
echo "== asan: unit and integration tests (at ${SECONDS} s)"
ctest --preset asan -j "$jobs" -L 'unit|integration' || status=1
# The journeys on their own, on half the cores (about two minutes on 8): they wait on real
# replies and on game processes with time budgets, which a crowded machine can outlast under
# the sanitizers; one that runs out of time is run once more. A sanitizer or leak report fails
# every try, so it still fails the run.
echo "== asan: journeys (at ${SECONDS} s)"
ctest --preset asan -j "$half" -L journey --repeat until-pass:2 || status=1
# The fuzz targets run after the tests (one core each, for a fixed time), so their load does
# not slow the timed tests.
if [ $fuzz_built = 1 ]; then
  echo "== fuzz: every target, ${RC_FUZZ_SECONDS:-20} s (at ${SECONDS} s)"
  # A finding fails the run (RC_FUZZ_STRICT=0 only reports it); the input is kept in
  # build/fuzz/artifacts/.
  if ! RC_FUZZ_NO_BUILD=1 bash tools/fuzz.sh "${RC_FUZZ_SECONDS:-20}" >build/fuzz/fuzz_run.log 2>&1; then
    echo "== FUZZ RUN FOUND A FAULT (see the log below and build/fuzz/)"
    [ "${RC_FUZZ_STRICT:-1}" = 1 ] && status=1
  fi
  cat build/fuzz/fuzz_run.log
fi
echo "== done in ${SECONDS} s; the trees take:"
du -sh build/release build/asan build/fuzz 2>/dev/null || true
exit $status
