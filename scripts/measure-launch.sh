#!/usr/bin/env bash
# Times the launch of the game to its title screen on the window against that of the bare
# Allegro program (bench/idle/bare_loop, which starts the same parts of the library as the game:
# input, sound, the window and the timer) to its first frame on the same window, RUNS times each,
# taken in turns under one Xvfb display; prints every time and the medians' ratio.
# Usage: scripts/measure-launch.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-9}
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

source "$(dirname "$0")/silent-display.sh"

timer="$build/bench/launch/launch_timer"
cd "$build"
# One launch of each first, so that both start from files already in the page cache.
"$timer" BARE ./bench/idle/bare_loop >/dev/null 2>&1
"$timer" QUINDLE ./quindle >/dev/null 2>&1
for _ in $(seq "$runs"); do
  "$timer" BARE ./bench/idle/bare_loop 2>/dev/null >>"$work/bare"
  "$timer" QUINDLE ./quindle 2>/dev/null >>"$work/game"
done

median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo "launch to the first screen on the window, in ms, $runs runs each:"
echo "  bare program:" $(cat "$work/bare")
echo "  the game:    " $(cat "$work/game")
awk -v b="$(median "$work/bare")" -v g="$(median "$work/game")" \
  'BEGIN { printf "medians: game %.1f ms, bare %.1f ms: %.2f x the bare program (goal: at most 1.5)\n", g, b, g / b }'
