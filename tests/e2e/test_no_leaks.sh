#!/usr/bin/env bash
# A whole journey in the game built with the address and leak sanitizers: the title, level 1,
# the pause, a focus loss, three falls to the game-over card, the title again, another run,
# and the close button in play. The game must end cleanly with nothing lost from its own code
# (leak_suppressions.txt names the library's own start-up memory, kept for the program's life).
source "$(dirname "$0")/lib.sh"
e2e_begin no_leaks
GAME="$QUINDLE_BUILD/quindle_sanitized"
export ASAN_OPTIONS="detect_leaks=1:fast_unwind_on_malloc=0:log_path=$ARTIFACTS/sanitizer"
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/leak_suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:log_path=$ARTIFACTS/sanitizer"

start_game
window=$(wait_for_window)
focus_window "$window"
reach_title "$window"
reach_pause "$window"
press_key Return  # and on again
wait_until 5 "the pause box to go after Enter" shows_no_pause_box "$window" resumed

# Away for a while, then back: the focus loss leaves the pause open.
"$WINDOW_TOOL" steal-focus 2 &
stealer=$!
wait "$stealer"
focus_window "$window"
wait_until 5 "the pause tune to come back with the focus" capture_sounding
press_key Return
wait_until 5 "the pause box to go after Enter" shows_no_pause_box "$window" resumed_again

fall_until_the_card "$window"
press_key Return
reach_title "$window"
reach_play "$window"
# A few steps of play before the close request.
hold_key Left 0.5
close_game_within 20

reports=$(cat "$ARTIFACTS"/sanitizer.* 2>/dev/null || true)
[[ -z "$reports" ]] || fail "the sanitizers found: $reports"
[[ "$GAME_STATUS" == 0 ]] || fail "the game ended with status $GAME_STATUS"
