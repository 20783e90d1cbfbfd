#!/usr/bin/env bash
# Presses shorter than a tick count: a bare xdotool tap of Enter (about 12 ms, less than the
# game's 16.7 ms tick) starts a run from the title at the first tap, and a bare click (shorter
# still) on the sleeping pondrel wakes it.
source "$(dirname "$0")/lib.sh"
e2e_begin quick_press

start_game
window=$(wait_for_window)
focus_window "$window"
reach_title "$window"
xdotool key Return
wait_until 10 "one bare tap of Enter to start a run (the prompt flashes)" screen_differs "$window" flash title

wait_until 10 "level 1's sky" shows_level_1
asleep() {
  screenshot "$window" asleep
  read -r pose px py _ <<<"$(find_pondrel asleep)"
  [[ "$pose" == PONDREL_SLEEP ]]
}
wait_until 20 "the pondrel to fall asleep" asleep
point_at_pondrel "$window" "$px" "$py"
xdotool click 1
wait_until 2 "one bare click to wake the sleeper to drowsy (see poked.png)" shows_pose "$window" poked PONDREL_DUCK

close_game_within 2
[[ "$GAME_STATUS" == 0 ]] || fail "the game ended with status $GAME_STATUS"
echo "a bare tap of Enter started the run; a bare click woke the pondrel"
