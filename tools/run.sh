#!/usr/bin/env bash
# Runs the game: installs what the build needs, builds the release tree, then starts the game
# binary. It opens a window when a display exists, otherwise it runs headless on the offscreen
# renderer for a few seconds and writes a screenshot into build/release/screenshots.
# Extra arguments go to the binary (for example --frames=600 or --screenshot-every=60).
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target robot_cards

exec build/release/app/robot_cards --screenshot-dir=build/release/screenshots "$@"
