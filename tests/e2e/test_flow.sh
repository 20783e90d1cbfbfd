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
sleep 1.5
screenshot "$window" title
matches_render title title || fail "the title screen is not the title picture and prompt on grey"

press_key Return
sleep 2.3  # the prompt flashes for 1.6 s, then the intro card shows for 1.5 s
screenshot "$window" intro
matches_render intro intro 3 0 || fail "the intro card does not show LEVEL 1 with x 3"

sleep 2
screenshot "$window" level1
[[ $(pixel level1 5 5) == "166,235,255" ]] || fail "level 1's sky is not showing: $(pixel level1 5 5)"

press_key Return
sleep 0.6
screenshot "$window" paused
CROP=423x83+189+259 matches_render paused pause || fail "no pause box over the frame"
sleep 1
screenshot "$window" paused_later
(( $(pixels_changed paused paused_later) == 0 )) || fail "the frame did not stay frozen in the pause"

press_key Return
sleep 1
screenshot "$window" resumed
[[ $(pixel resumed 200 300) == $(pixel level1 200 300) ]] || fail "the pause box is still up after Enter"

"$WINDOW_TOOL" steal-focus 2.5 &
stealer=$!
sleep 1.5
screenshot "$window" focus_lost
CROP=423x83+189+259 matches_render focus_lost pause || fail "losing the focus did not open the pause"
wait "$stealer"
focus_window "$window"
sleep 2
screenshot "$window" focus_back
CROP=423x83+189+259 matches_render focus_back pause || fail "the pause closed by itself when the focus came back"

close_game_within 2
[[ "$GAME_STATUS" == 0 ]] || fail "the game ended with status $GAME_STATUS"

heard=$(tunes_heard)
echo "tunes heard:" $heard
in_order "$heard" MUS_TITLE MUS_STAGE1 MUS_PAUSE MUS_STAGE1 silent MUS_PAUSE ||
  fail "expected the title, level 1, pause, level 1 again, silence while the focus was away, then the pause tune; heard: $(echo $heard)"
