#!/usr/bin/env bash
# Measures the CPU share of the running game on each of its screens (the title, play standing
# in level 1, play on the move, the pause, and the game-over card) beside that of a bare Allegro
# program that starts the library's input, sound and timer as the game does (so Allegro's thread
# mixes sound for it too), clears and shows its whole 800 x 600 back buffer once a tick and
# otherwise waits with rest(1) (bench/idle/bare_loop), all in the same run under one Xvfb
# display. Each share is the run time the scheduler gives all of the process's threads
# (/proc/PID/task/*/schedstat, in nanoseconds): the clock-tick counts of /proc/PID/stat miss
# much of a thread that wakes a thousand times a second for a few microseconds, as Allegro's
# background thread does.
# Shares drift by a fifth from one half minute to the next on a shared virtual machine, so the
# bare loop runs beside the game the whole time (its own window on the same display) and each
# screen's share is compared with the bare loop's over the same seconds; ROUNDS rounds, and
# the median of each screen's ratio.
# The game runs with the options in QUINDLE_OPTIONS (say "--scale 2" or "--fullscreen", with
# MEASURE_SCREEN=1920x1080x24 for a screen that large); the bare loop stays at 800 x 600.
# Usage: scripts/measure-cpu.sh [BUILD_DIR] [SECONDS] [ROUNDS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
seconds=${2:-30}
rounds=${3:-3}
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

source "$(dirname "$0")/silent-display.sh"
source "$(dirname "$0")/schedstat.sh"

now() { date +%s%N; }

# The CPU shares, in percent of one core, of the game and of the bare loop while the command
# given runs: "GAME BARE".
shares_while() {
  local game_before bare_before game_after bare_after start end
  start=$(now)
  game_before=$(run_time "$pid")
  bare_before=$(run_time "$bare_pid")
  "$@"
  game_after=$(run_time "$pid")
  bare_after=$(run_time "$bare_pid")
  end=$(now)
  awk -v g=$((game_after - game_before)) -v b=$((bare_after - bare_before)) -v t=$((end - start)) \
    'BEGIN { printf "%.2f %.2f", 100 * g / t, 100 * b / t }'
}

shares() { shares_while sleep "$seconds"; }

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

# The secret code for thirty lives, typed on the title.
type_the_code() {
  for key in Left Left Right Right Up Down z x z x; do
    press "$key"
    sleep 0.05
  done
}

# Runs right and jumps up the steps of level 1's start, over the pit's edge.
run_into_the_pit() {
  xdotool keydown Right
  for _ in $(seq 12); do
    press x
    sleep 0.25
  done
  xdotool keyup Right
}

# Play on the move for $seconds: running and jumping up the steps with the camera scrolling,
# into the pit, the intro card, and again.
keep_moving() {
  local end=$(($(date +%s) + seconds))
  while (($(date +%s) < end)); do
    run_into_the_pit
    sleep 2
  done
}

# Into the pit, and time for the fall and the next intro card.
fall_into_the_pit() {
  run_into_the_pit
  sleep 3
}

# One round of the game's screens; prints each screen's share and the bare loop's beside it.
one_round() {
  local title play pause card moving
  start ./quindle ${QUINDLE_OPTIONS:-}
  focus
  title=$(shares)
  press Return
  sleep 4
  play=$(shares)
  press Return
  sleep 1
  pause=$(shares)
  press Return
  sleep 1
  for _ in 1 2 3; do fall_into_the_pit; done
  card=$(shares)
  kill -INT $pid
  wait $pid 2>/dev/null || true

  start ./quindle ${QUINDLE_OPTIONS:-}
  focus
  type_the_code
  press Return
  sleep 4
  moving=$(shares_while keep_moving)
  kill -INT $pid
  wait $pid 2>/dev/null || true
  echo "$title $play $moving $pause $card"
}

start ./bench/idle/bare_loop
bare_pid=$pid
screens="title play moving pause card"
for round in $(seq "$rounds"); do
  one_round | tee -a "$work/rounds" | awk -v r="$round" -v names="$screens" \
    '{ split(names, n, " "); printf "round %d:", r
       for (i = 1; i <= 5; i++) printf " %s %s%% (bare %s%%)", n[i], $(2 * i - 1), $(2 * i)
       printf "\n" }'
done
kill -INT $bare_pid
wait $bare_pid 2>/dev/null || true

# The median over the rounds of column $1, or of column $1 over column $2.
median() {
  awk -v a="$1" -v b="${2:-0}" '{ print b ? $a / $b : $a }' "$work/rounds" | sort -g |
    awk '{ v[NR] = $1 } END { printf "%.2f", v[int((NR + 1) / 2)] }'
}

echo "medians of ${rounds} rounds of ${seconds} s each, in percent of a core:"
column=1
for screen in $screens; do
  printf "%-6s %5s%%   %s x the bare loop beside it (%s%%; goal: at most 0.9)\n" "$screen" \
    "$(median $column)" "$(median $column $((column + 1)))" "$(median $((column + 1)))"
  column=$((column + 2))
done
