#!/usr/bin/env bash
# Runs every fuzz target (or the ones named) at once for SECONDS each (default 20), from its
# seed corpus (fuzz/corpus/<target>/ and the tree's files listed in fuzz/seeds.txt) with its
# dictionary. Builds the fuzz tree first unless RC_FUZZ_NO_BUILD=1. Fails when any target
# finds a crash, a leak, a timeout (an input taking over 10 s) or a sanitizer report; the
# input that did it is kept in build/fuzz/artifacts/<target>/, and can be replayed with
#   build/fuzz/fuzz/fuzz_<target> <file>
# Prints each target's executions per second.
#   tools/fuzz.sh            every target, 20 s
#   tools/fuzz.sh 600 tmx_map reply
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

seconds=${1:-20}
shift || true

tree=build/fuzz
if [ "${RC_FUZZ_NO_BUILD:-0}" != 1 ]; then
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$(nproc)"
fi

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in fuzz/*_fuzz.cpp; do
    name=$(basename "$src" _fuzz.cpp)
    targets+=("$name")
  done
fi

# The working corpus of a target: its own seeds and the tree's, then whatever earlier runs
# added (kept between runs in the build tree).
seed() {
  local name=$1 dir=$tree/corpus/$1
  mkdir -p "$dir" "$tree/artifacts/$name"
  if [ -d "fuzz/corpus/$name" ]; then cp -n fuzz/corpus/"$name"/* "$dir"/ 2>/dev/null || true; fi
  local line
  line=$(grep -E "^$name " fuzz/seeds.txt || true)
  if [ -n "$line" ]; then
    local g f
    for g in ${line#"$name "}; do
      for f in $g; do
        if [ -f "$f" ]; then cp -n "$f" "$dir/$(echo "$f" | tr '/' '_')"; fi
      done
    done
  fi
  return 0
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

pids=()
for name in "${targets[@]}"; do
  bin=$tree/fuzz/fuzz_$name
  if [ ! -x "$bin" ]; then
    echo "fuzz: no program $bin" >&2
    exit 1
  fi
  seed "$name"
  dict=()
  [ -f "fuzz/dict/$name.dict" ] && dict=("-dict=$root/fuzz/dict/$name.dict")
  (
    cd "$tree/artifacts/$name"
    exec "$root/$bin" "${dict[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$root/$tree/artifacts/$name/" \
      "$root/$tree/corpus/$name" >"$root/$tree/artifacts/$name.log" 2>&1
  ) &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  name=${targets[$i]}
  log=$tree/artifacts/$name.log
  if wait "${pids[$i]}"; then
    runs=$(grep -ao 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
    rate=$(grep -ao 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
    printf 'fuzz %-10s ok: %s runs, %s exec/s\n' "$name" "$runs" "$rate"
  else
    status=1
    echo "fuzz $name FAILED (log $log):"
    grep -aE 'ERROR|SUMMARY|Test unit written|runtime error' "$log" | head -20 || tail -30 "$log"
  fi
done
exit $status
