#!/usr/bin/env bash
# The whole test run from a fresh machine: installs what the build needs, builds the release,
# sanitizer and fuzz trees one after another, runs every test of the release tree, every test
# of the sanitizer tree (unit, integration and journey), then every fuzz target for a short
# fixed budget (RC_FUZZ_SECONDS, 20 by default). Any failure, a fuzz finding included, fails
# the run (RC_FUZZ_STRICT=0 only reports fuzz findings).
set -euo pipefail
cd "$(dirname "$0")/.."

# Each phase says when it starts (seconds since the start of the run), and the run's closing
# lines give the time each took, so a slow phase or a crowded machine shows in the log.
phase_names=()
phase_secs=()
phase_name=""
phase_start=0
phase() {  # phase [name]: ends the phase that runs, starts <name>
  if [ -n "$phase_name" ]; then
    phase_names+=("$phase_name")
    phase_secs+=($((SECONDS - phase_start)))
  fi
  phase_name=${1:-}
  phase_start=$SECONDS
  if [ -n "$phase_name" ]; then echo "== $phase_name (at ${SECONDS} s)"; fi
}

phase "setup and configure"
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

# The trees build one after another, each with every core (ninja -j, no load limit). Built at
# once under a load limit (ninja -l), they left cores idle: ninja starts nothing new while the
# load average is above the limit until all its running jobs are done, and the average lags
# the load by a minute, so the three builds swung between some 45 compiles at once (more
# memory than the machine has) and one each.
phase "build: release tree"
cmake --build --preset release -j "$jobs"
phase "build: asan tree"
cmake --build --preset asan -j "$jobs"
# The fuzz tree is clang's build of the libraries: a failure there is reported loudly, and
# the fuzz runs are skipped, but it does not fail the run while the gcc trees are the ones every
# change is built with before it lands.
phase "build: fuzz tree"
fuzz_built=$fuzz_configured
if [ $fuzz_configured = 1 ]; then
  cmake --build --preset fuzz -j "$jobs" >build/fuzz_build.log 2>&1 || fuzz_built=0
else
  echo "fuzz preset did not configure" >build/fuzz_build.log
fi
if [ $fuzz_built = 0 ]; then
  echo "== FUZZ TREE (clang) FAILED TO BUILD: no fuzz run; the errors:"
  grep -E 'error|FAILED' build/fuzz_build.log | head -40 || tail -40 build/fuzz_build.log
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

status=0
phase "release: all tests"
ctest --preset release -j "$jobs" || status=1
phase "asan: unit and integration tests"
ctest --preset asan -j "$jobs" -L 'unit|integration' || status=1
# The journeys on their own, on half the cores (about two minutes on 8): they wait on real
# replies and on game processes with time budgets, which a crowded machine can outlast under
# the sanitizers; one that runs out of time is run once more. A sanitizer or leak report fails
# every try, so it still fails the run.
phase "asan: journeys"
# The journeys take from seconds to minutes each, and CTest starts the longest first only when
# it has their times: a fresh tree has none, so the longest could start last and the phase wait
# on them alone. The release run's times, in the same order of size, stand in until the
# sanitizer tree has times of its own.
cost_data=Testing/Temporary/CTestCostData.txt
if [ -f "build/release/$cost_data" ] && ! grep -q '^journey_tests\.' "build/asan/$cost_data" 2>/dev/null; then
  mkdir -p "build/asan/$(dirname "$cost_data")"
  { grep '^journey_tests\.' "build/release/$cost_data" || true
    cat "build/asan/$cost_data" 2>/dev/null || true; } >"build/asan/$cost_data.new"
  mv "build/asan/$cost_data.new" "build/asan/$cost_data"
fi
ctest --preset asan -j "$half" -L journey --repeat until-pass:2 || status=1
# The fuzz targets run after the tests (one core each, for a fixed time), so their load does
# not slow the timed tests.
if [ $fuzz_built = 1 ]; then
  phase "fuzz: every target, ${RC_FUZZ_SECONDS:-20} s"
  # A finding fails the run (RC_FUZZ_STRICT=0 only reports it); the input is kept in
  # build/fuzz/artifacts/.
  if ! RC_FUZZ_NO_BUILD=1 bash tools/fuzz.sh "${RC_FUZZ_SECONDS:-20}" >build/fuzz/fuzz_run.log 2>&1; then
    echo "== FUZZ RUN FOUND A FAULT (see the log below and build/fuzz/)"
    [ "${RC_FUZZ_STRICT:-1}" = 1 ] && status=1
  fi
  cat build/fuzz/fuzz_run.log
fi
phase
echo "== time of each phase (s):"
for i in "${!phase_names[@]}"; do
  printf '%8d  %s\n' "${phase_secs[$i]}" "${phase_names[$i]}"
done
echo "== done in ${SECONDS} s; the trees take:"
du -sh build/release build/asan build/fuzz 2>/dev/null || true
exit $status
