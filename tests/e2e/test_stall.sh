#!/usr/bin/env bash
# A game stopped for seconds (SIGSTOP, as a laptop's sleep or a debugger does) does not play
# the missed seconds at once when it goes on: at most half a second is caught up. Left alone in
# level 1 the pondrel turns drowsy after 300 frames; a 6 s stop must not make it so.
source "$(dirname "$0")/lib.sh"
e2e_begin stall
: "${SPRITE_FINDER:=$QUINDLE_BUILD/tests/e2e/sprite_finder}"

pose() {
  screenshot "$window" "$1"
  "$SPRITE_FINDER" "$QUINDLE_BUILD/quindle.dat" "$ARTIFACTS/$1.bmp" | head -n 1 | cut -d' ' -f1
}

start_level_1 >"$ARTIFACTS/window"
window=$(cat "$ARTIFACTS/window")
# Stopped in mid-drop, it would rightly still show its jump picture after the stop.
wait_for_landing "$window" landed
kill -STOP "$GAME_PID"
sleep 6
kill -CONT "$GAME_PID"
for shot in 1 2 3 4 5; do
  seen=$(pose "after_stop_$shot")
  [[ "$seen" == PONDREL_RIGHT ]] || fail "after the stop the pondrel shows '$seen', not awake: the stopped seconds were played"
done
echo "after a 6 s stop the pondrel is still awake"
close_game_within 3
expect_ending 0 ""
