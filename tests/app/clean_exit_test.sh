#!/usr/bin/env bash
# The game binary runs the login road against a realm of its own (free ports, a fresh writable
# folder) and must end cleanly: exit status 0, the last log line, and, in the sanitizer tree,
# no address-sanitizer error and no leak report (the leak check only runs at a normal exit).
#   clean_exit_test.sh ROBOT_CARDS REALM
set -uo pipefail
game=$1
realm=$2
work=$(mktemp -d)
realm_pid=
cleanup() {
  if [ -n "$realm_pid" ]; then kill "$realm_pid" 2>/dev/null; wait "$realm_pid" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT

"$realm" --master-port=0 --game-port=0 --nation-port=0 >"$work/realm.log" 2>&1 &
realm_pid=$!
url() { sed -n "s/^realm: $1 server \(http[^ ]*\).*/\1/p" "$work/realm.log" | head -n1; }
for _ in $(seq 1 200); do
  [ -n "$(url nation)" ] && break
  kill -0 "$realm_pid" 2>/dev/null || { echo "the realm did not start"; cat "$work/realm.log"; exit 1; }
  sleep 0.05
done
master=$(url master)
game_url=$(url game)
nation=$(url nation)
[ -n "$master" ] && [ -n "$game_url" ] && [ -n "$nation" ] || { cat "$work/realm.log"; exit 1; }

mkdir -p "$work/writable"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
status=0
"$game" --headless --seconds=6 --writable_dir="$work/writable" --bridge_video_delay=0.1 \
  --master_url="$master" --server_list_url_net="$master" --server_list_url_cn="$master" \
  --logic_url="$game_url" --world_war_url="$nation" --nation_war_dev_url="$nation" \
  >"$work/game.log" 2>&1 || status=$?

fail=0
if [ "$status" -ne 0 ]; then echo "exit status $status"; fail=1; fi
if ! grep -q "robot_cards: run ended" "$work/game.log"; then echo "the run did not reach its end"; fail=1; fi
if grep -qE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$work/game.log"; then
  echo "the sanitizers reported:"; fail=1
fi
# The road was really run: the config download asked the master server.
if ! grep -q "all_config" "$work/game.log"; then echo "the road did not reach the config download"; fail=1; fi
if [ "$fail" -ne 0 ]; then tail -n 80 "$work/game.log"; exit 1; fi
echo "clean exit after the road"
