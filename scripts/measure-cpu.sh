#!/usr/bin/env bash
# Measures the CPU share of the running game on each of its screens (the title, play standing
# in level 1, the pause, and the game-over card) beside that of a bare Allegro program that
# clears and shows its whole 800 x 600 back buffer once a tick and otherwise waits with rest(1)
# (bench/idle/bare_loop), all in the same run under one Xvfb display.
# Usage: scripts/measure-cpu.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
seconds=${2:-30}
ticks=$(getconf CLK_TCK)
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

source "$(dirname "$0")/silent-display.sh"

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# The CPU share, in percent of one core, of process $1 over the next $seconds.
share_of() {
  local before after
  before=$(cpu_ticks "$1")
  sleep "$seconds"
  after=$(cpu_ticks "$1")
  awk -v d=$((after - before)) -v t="$ticks" -v s="$seconds" 'BEGIN { printf "%.1f", 100 * d / t / s }'
}

start() {
  (cd "$build" && exec "$@") >/dev/null 2>&1 &
  pid=$!
  sleep 3
}

press() {
  xdotool keydown "$1"
  sleep 0.1
  xdotool keyup "$1"
}

focus() {
  local window
  window=$(xdotool search --name '^QUINDLE$' | head -n 1)
  xdotool mousemove 400 300
  xdotool windowfocus "$window" 2>/dev/null || true
}

# Climbs the steps right of level 1's start and drops into the pit beyond them.
fall_into_the_pit() {
  xdotool keydown Right
  for _ in $(seq 12); do
    press x
    sleep 0.25
  done
  xdotool keyup Right
  sleep 3
}

start ./bench/idle/bare_loop
bare=$(share_of $pid)
kill -INT $pid
wait $pid 2>/dev/null || true

start ./quindle
focus
title=$(share_of $pid)
press Return
sleep 4
play=$(share_of $pid)
press Return
sleep 1
pause=$(share_of $pid)
press Return
sleep 1
for _ in 1 2 3; do fall_into_the_pit; done
card=$(share_of $pid)
kill -INT $pid

echo "over ${seconds} s each, in percent of a core:"
for screen in title play pause card; do
  awk -v name="$screen" -v g="${!screen}" -v b="$bare" -v p="$play" \
    'BEGIN { printf "%-6s %5.1f%%   %.2f x the bare loop (%.1f%%; goal: at most 0.9), %.2f x play\n", name, g, g / b, b, g / p }'
done
