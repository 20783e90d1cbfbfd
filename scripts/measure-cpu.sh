#!/usr/bin/env bash
# Measures the CPU share of the running game on each of its screens (the title, play standing
# in level 1, play on the move, the pause, and the game-over card) beside that of a bare Allegro
# program that clears and shows its whole 800 x 600 back buffer once a tick and otherwise waits
# with rest(1) (bench/idle/bare_loop), all in the same run under one Xvfb display. Each share is
# the run time the scheduler gives all of the process's threads (/proc/PID/task/*/schedstat, in
# nanoseconds): the clock-tick counts of /proc/PID/stat miss much of a thread that wakes a
# thousand times a second for a few microseconds, as Allegro's background thread does.
# Shares drift by a fifth from one half minute to the next on a shared virtual machine, so the
# bare loop and the screens are measured in turn for ROUNDS rounds, and the medians compared.
# Usage: scripts/measure-cpu.sh [BUILD_DIR] [SECONDS] [ROUNDS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
seconds=${2:-30}
rounds=${3:-3}
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

source "$(dirname "$0")/silent-display.sh"

# Nanoseconds run so far by all the threads of process $1.
run_time() { cat /proc/"$1"/task/*/schedstat | awk '{ sum += $1 } END { print sum }'; }

now() { date +%s%N; }

# The CPU share, in percent of one core, of process $1 while the command after it runs.
share_while() {
  local pid=$1 before after start end
  shift
  start=$(now)
  before=$(run_time "$pid")
  "$@"
  after=$(run_time "$pid")
  end=$(now)
  awk -v d=$((after - before)) -v t=$((end - start)) 'BEGIN { printf "%.2f", 100 * d / t }'
}

share_of() { share_while "$1" sleep "$seconds"; }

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

# Play on the move for $seconds: running and jumping up the steps with the camera scrolling,
# into the pit, the intro card, and again.
keep_moving() {
  local end=$(($(date +%s) + seconds))
  while (($(date +%s) < end)); do
    xdotool keydown Right
    for _ in $(seq 12); do
      press x
      sleep 0.25
    done
    xdotool keyup Right
    sleep 2
  done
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

# One round: the bare loop, then the game on each screen; prints the six shares.
one_round() {
  local bare title play pause card moving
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
  wait $pid 2>/dev/null || true

  start ./quindle
  focus
  type_the_code
  press Return
  sleep 4
  moving=$(share_while $pid keep_moving)
  kill -INT $pid
  wait $pid 2>/dev/null || true
  echo "$bare $title $play $moving $pause $card"
}

for round in $(seq "$rounds"); do
  one_round | tee -a "$work/rounds" | awk -v r="$round" \
    '{ printf "round %d: bare %s%%, title %s%%, play %s%%, moving %s%%, pause %s%%, card %s%%\n", r, $1, $2, $3, $4, $5, $6 }'
done

# The median of column $1 of the rounds.
median() { awk -v c="$1" '{ print $c }' "$work/rounds" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
bare=$(median 1)
title=$(median 2)
play=$(median 3)
moving=$(median 4)
pause=$(median 5)
card=$(median 6)

echo "medians of ${rounds} rounds of ${seconds} s each, in percent of a core:"
for screen in title play moving pause card; do
  awk -v name="$screen" -v g="${!screen}" -v b="$bare" -v p="$play" \
    'BEGIN { printf "%-6s %5.2f%%   %.2f x the bare loop (%.2f%%; goal: at most 0.9), %.2f x play\n", name, g, g / b, b, g / p }'
done
