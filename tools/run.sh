#!/usr/bin/env bash
# Runs the game against the local realm: installs what the build needs, builds the release
# tree, starts the realm (master, game and nation servers on 127.0.0.1:18080-18082, the
# client's default addresses) with the sample realm, then the game binary; the realm stops
# when the game ends.
#
# With a display the game opens a window and runs until it is closed. Without one it runs
# headless on the offscreen renderer for 10 seconds of game time (enough for the login, the
# config download, the first-login story and the post-login download) and writes a screenshot
# every 30 frames and at the end into build/release/screenshots.
# Extra arguments go to the game binary (for example --frames=600 or --screenshot-every=60).
#
# The realm's ports are fixed (master 18080, game 18081, nation 18082, chat 9998); with
# RC_PORT_BASE=N the realm takes N, N+1, N+2 and N+3 instead and the game is pointed at them.
# The realm logs into build/release/realm.log, the game into build/release/game.log (and the
# terminal).
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target robot_cards realm rc_resources

shots=build/release/screenshots
log=build/release/realm.log
game_log=build/release/game.log
realm_args=()
client_args=()
if [ -n "${RC_PORT_BASE:-}" ]; then
  base=$RC_PORT_BASE
  realm_args=(--master-port=$base --game-port=$((base + 1)) --nation-port=$((base + 2)) --chat-port=$((base + 3)))
  client_args=(--master_url=http://127.0.0.1:$base --server_list_url_net=http://127.0.0.1:$base
    --server_list_url_cn=http://127.0.0.1:$base --logic_url=http://127.0.0.1:$((base + 1))
    --world_war_url=http://127.0.0.1:$((base + 2)) --nation_war_dev_url=http://127.0.0.1:$((base + 2))
    --chat_port=$((base + 3)))
fi
build/release/realm/realm "${realm_args[@]}" >"$log" 2>&1 &
realm_pid=$!
trap 'kill "$realm_pid" 2>/dev/null || true; wait "$realm_pid" 2>/dev/null || true' EXIT

# The realm prints its servers once every port accepts connections.
for _ in $(seq 1 100); do
  if grep -q "realm: nation server" "$log" 2>/dev/null; then break; fi
  if ! kill -0 "$realm_pid" 2>/dev/null; then
    echo "run: the realm did not start:" >&2
    cat "$log" >&2
    exit 1
  fi
  sleep 0.1
done
cat "$log"

args=(--screenshot-dir="$shots" "${client_args[@]}")
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  # Headless: long enough for the road, unless the caller says otherwise.
  case " $* " in
    *" --frames="*|*" --seconds="*) ;;
    *) args+=(--seconds=10) ;;
  esac
  case " $* " in
    *" --screenshot-every="*) ;;
    *) args+=(--screenshot-every=30) ;;
  esac
fi

status=0
build/release/app/robot_cards "${args[@]}" "$@" 2> >(tee "$game_log" >&2) || status=$?
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then echo "run: screenshots in $shots"; fi
echo "run: the game's log in $game_log, the realm's in $log"
exit "$status"
