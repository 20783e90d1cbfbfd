#!/usr/bin/env bash
# A player's way through the screens: the title with its tune, Enter, the flash, the intro card
# with three lives, level 1 with its own tune, Enter for the pause box with the pause tune,
# Enter again to play on with the level tune, and another program taking the focus, which
# opens the pause by itself and silences the game until the focus comes back.
source "$(dirname "$0")/lib.sh"
e2e_begin flow

start_game
window=$(wait_for_window)
focus_window "$window"
reach_title "$window"
wait_for_sound 2 10 "two seconds of the title tune"

reach_intro "$window"
wait_until 10 "level 1's sky after the intro card" shows_level_1
wait_for_sound 2 10 "two seconds of level 1's tune"
screenshot "$window" level1

press_key Return
wait_for_pause_box "$window" 5 "the pause box over the frame after Enter"
wait_for_sound 2 10 "two seconds of the pause tune"
# The frame must stay as it is while time passes.
sleep 1
screenshot "$window" paused_later
(( $(pixels_changed paused paused_later) == 0 )) || fail "the frame did not stay frozen in the pause"

press_key Return
under_the_box=$(pixel level1 200 300)
pause_box_gone() { [[ $(window_pixel 200 300) == "$under_the_box" ]]; }
wait_until 5 "the pause box to go after Enter" pause_box_gone
wait_for_sound 2 10 "two seconds of level 1's tune again"

# Away for a while, so that a whole second of the capture is silent.
"$WINDOW_TOOL" steal-focus 2.5 &
stealer=$!
wait_for_pause_box "$window" 5 "the pause box when the focus is lost" focus_lost
wait "$stealer"
focus_window "$window"
wait_until 5 "the pause tune to come back with the focus" capture_sounding
wait_for_sound 2 10 "two seconds of the pause tune after the focus came back"
screenshot "$window" focus_back
CROP=$PAUSE_BOX matches_render focus_back pause || fail "the pause closed by itself when the focus came back"

close_game_within 2
[[ "$GAME_STATUS" == 0 ]] || fail "the game ended with status $GAME_STATUS"

heard=$(tunes_heard)
echo "tunes heard:" $heard
in_order "$heard" MUS_TITLE MUS_STAGE1 MUS_PAUSE MUS_STAGE1 silent MUS_PAUSE ||
  fail "expected the title, level 1, pause, level 1 again, silence while the focus was away, then the pause tune; heard: $(echo $heard)"
