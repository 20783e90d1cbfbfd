#!/usr/bin/env bash
# Long play in a real window: the game runs under Xvfb for MINUTES of scripted play, round after
# round of title, level 1 with a storm of random keys, the pause, a lost focus, three falls into
# the pit and the game-over card. Every round must reach each of those screens by key presses
# alone, so keys that stop acting fail the round; the process's resident memory is sampled every
# round and must stay flat once the first rounds have brought in every tune.
# Usage: scripts/long-play.sh [BUILD_DIR] [MINUTES]   (BUILD_DIR configured with the tests)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export QUINDLE_BUILD=$(cd "${1:-build}" && pwd)
minutes=${2:-30}
# How far the resident memory of the later rounds may rise above that of the early ones.
allowed_growth_kb=1024

cmake --build "$QUINDLE_BUILD" -j2 --target quindle window_tool screen_render tune_finder >/dev/null
source "$here/../tests/e2e/lib.sh"
e2e_begin long_play
# Half an hour of captured sound would fill the disk; nothing here listens to it.
printf 'pcm.!default { type file; slave.pcm "null"; file "/dev/null"; format "raw" }\n' \
  >"$ARTIFACTS/asound.conf"

# Right is left out: a storm must not carry the pondrel into the pit.
keys=(Left Up Down x z c)

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$GAME_PID/status"; }

# A few hundred quick random presses and releases of the playing keys, some held together.
key_storm() {
  local k
  for _ in $(seq 150); do
    k=${keys[RANDOM % ${#keys[@]}]}
    xdotool keydown "$k"
    sleep "0.0$((RANDOM % 5))"
    (( RANDOM % 3 )) && xdotool keyup "$k"
  done
  xdotool keyup "${keys[@]}"
}

# Walks left to the start's wall, then climbs the steps to the right and drops into the pit.
fall_from_the_wall() {
  hold_key Left 1
  play_a_while 16
  sleep 3  # the fall's delays, then the next intro card
}

# One round from the title back to the title; fails naming the screen that keys did not reach.
play_round() {
  screenshot "$window" title
  matches_render title title 2>/dev/null || fail "round $1: not on the title screen"
  press_key Return
  sleep 3.5
  key_storm
  press_key Return
  sleep 0.6
  screenshot "$window" paused
  CROP=423x83+189+259 matches_render paused pause 2>/dev/null || fail "round $1: Enter did not open the pause"
  press_key Return
  sleep 0.5
  "$WINDOW_TOOL" steal-focus 1
  focus_window "$window"
  sleep 0.5
  screenshot "$window" focus_back
  CROP=423x83+189+259 matches_render focus_back pause 2>/dev/null || fail "round $1: losing the focus did not pause"
  press_key Return
  local falls=0
  while true; do
    fall_from_the_wall
    falls=$((falls + 1))
    screenshot "$window" card
    matches_render card gameover 2>/dev/null && break
    (( falls < 6 )) || fail "round $1: no game-over card after $falls falls"
  done
  sleep 1
  press_key Return
  sleep 1.5
}

start_game
window=$(wait_for_window)
focus_window "$window"
sleep 1.5

samples="$ARTIFACTS/rss.txt"
echo "# round seconds rss_kb" >"$samples"
began=$SECONDS
round=0
while (( SECONDS - began < minutes * 60 )); do
  round=$((round + 1))
  play_round "$round"
  echo "$round $((SECONDS - began)) $(rss_kb)" | tee -a "$samples"
done
close_game_within 2
[[ "$GAME_STATUS" == 0 ]] || fail "the game ended with status $GAME_STATUS"

# The first rounds bring in every tune and picture the game keeps; from the third round on the
# memory must stay where the early rounds left it.
awk -v allowed="$allowed_growth_kb" -v rounds="$round" '
  /^#/ { next }
  $1 >= 3 && $1 <= 3 + (rounds - 3) / 2 { if ($3 > early) early = $3 }
  $1 > 3 + (rounds - 3) / 2 { if ($3 > late) late = $3 }
  END {
    printf "%d rounds in %d s; resident memory: early rounds up to %d kB, later rounds up to %d kB\n",
      rounds, $2, early, late
    if (rounds < 5) { print "FAIL: too few rounds to judge the memory"; exit 1 }
    if (late > early + allowed) { printf "FAIL: the memory grew by %d kB\n", late - early; exit 1 }
    print "keys acted to the end; memory flat"
  }' "$samples"
