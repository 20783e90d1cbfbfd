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
sleep 1
press_key Return
sleep 3.5

press_key Return  # the pause, and on again
sleep 1
press_key Return
sleep 1
"$WINDOW_TOOL" steal-focus 2 &
stealer=$!
wait "$stealer"
focus_window "$window"
sleep 0.5
press_key Return  # the focus loss left the pause open
sleep 1

for _ in 1 2 3; do
  fall_into_the_pit
  sleep 3
done
screenshot "$window" card
matches_render card gameover || fail "no game-over card after the third fall"
press_key Return
sleep 1
press_key Return
sleep 3.5
hold_key Left 0.5
close_game_within 20

reports=$(cat "$ARTIFACTS"/sanitizer.* 2>/dev/null || true)
[[ -z "$reports" ]] || fail "the sanitizers found: $reports"
[[ "$GAME_STATUS" == 0 ]] || fail "the game ended with status $GAME_STATUS"
