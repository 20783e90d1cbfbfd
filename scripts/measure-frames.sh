#!/usr/bin/env bash
# Counts the frames the game shows against the 60 Hz ticks that pass over SECONDS of play in
# level 1 under Xvfb, the pondrel walking and jumping about near the start. Both are counted in
# the running game by uprobes on show_screenbuffer (each frame shown) and on the tick
# handler (perf, root; the probe sits after the handler's locked increment, which a uprobe cannot
# step over), so the game needs no build of its own for it.
# The game runs with the options in QUINDLE_OPTIONS (say "--scale 2" or "--fullscreen", with
# MEASURE_SCREEN=1920x1080x24 for a screen that large).
# Usage: scripts/measure-frames.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
seconds=${2:-60}
work=$(mktemp -d)
group=quindle_frames
trap 'kill $(jobs -p) 2>/dev/null || true; perf probe -q -d "$group:*" 2>/dev/null || true; rm -rf "$work"' EXIT

source "$(dirname "$0")/silent-display.sh"

perf probe -q -d "$group:*" 2>/dev/null || true
perf probe -q -x "$build/quindle" -a "$group:shown=show_screenbuffer" -a "$group:tick=timer_handler:3"

(cd "$build" && exec ./quindle ${QUINDLE_OPTIONS:-}) >/dev/null 2>&1 &
game=$!
sleep 3
xdotool mousemove 400 300
xdotool windowfocus "$(xdotool search --name '^QUINDLE$' | head -n 1)" 2>/dev/null || true
xdotool keydown Return; sleep 0.1; xdotool keyup Return
sleep 4

# Left of the start is a wall, so more walking left than right keeps the pondrel out of the pit.
play_about() {
  while true; do
    xdotool keydown Left; sleep 1; xdotool keyup Left
    xdotool keydown x; sleep 0.3; xdotool keyup x
    xdotool keydown Right; sleep 0.6; xdotool keyup Right
    sleep 0.5
  done
}
play_about &
player=$!
perf stat -x, -e "$group:shown,$group:tick" -p "$game" -o "$work/counts" -- sleep "$seconds"
kill "$player"
kill -INT "$game"
wait "$game" 2>/dev/null || true

awk -F, -v s="$seconds" '
  $3 ~ /:shown$/ { shown = $1 }
  $3 ~ /:tick$/ { ticks = $1 }
  END {
    printf "over %d s of play: %d frames shown, %d ticks elapsed, %d missed\n",
      s, shown, ticks, (ticks > shown ? ticks - shown : 0)
  }' "$work/counts"
