#!/usr/bin/env bash
# kwin follows a minimize's focus-out at once with a focus-in that only says the pointer is in
# the window (detail NotifyPointer): that is not the focus coming back, and the game pauses.
source "$(dirname "$0")/lib.sh"
e2e_begin window_focus

start_game
window=$(wait_for_window)
focus_window "$window"
reach_title "$window"
reach_play "$window"
"$WINDOW_TOOL" steal-focus 2 "$TITLE" &
stealer=$!
wait_for_pause_box "$window" 5 "the pause box when the focus left and only the pointer came back"
wait "$stealer" || true
close_game_within 2
[[ $GAME_STATUS == 0 ]] || fail "the game ended with status $GAME_STATUS"
echo "a focus-out followed by a pointer-only focus-in paused the game"
