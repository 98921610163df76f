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
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target robot_cards realm rc_resources

shots=build/release/screenshots
log=build/release/realm.log
build/release/realm/realm >"$log" 2>&1 &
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

args=(--screenshot-dir="$shots")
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
build/release/app/robot_cards "${args[@]}" "$@" || status=$?
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then echo "run: screenshots in $shots"; fi
exit "$status"
