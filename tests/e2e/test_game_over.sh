#!/usr/bin/env bash
# Three lives lost in the pit of level 1 lead to the game-over card with its tune; Enter there
# leads back to the title screen, whose tune starts again; the close button ends the game on
# the card.
source "$(dirname "$0")/lib.sh"
e2e_begin game_over

start_game
window=$(wait_for_window)
focus_window "$window"
sleep 2.5  # long enough for the title tune to be told apart in the capture
press_key Return
sleep 3.5
for _ in 1 2 3; do
  fall_into_the_pit
  sleep 3  # the fall's delays, then the next intro card
done
screenshot "$window" card
matches_render card gameover || fail "no game-over card after the third fall"

sleep 1
press_key Return
sleep 1
screenshot "$window" title_again
matches_render title_again title || fail "Enter on the card did not lead back to the title"

# Once more to the card, to close the window there.
press_key Return
sleep 3.5
for _ in 1 2 3; do
  fall_into_the_pit
  sleep 3
done
screenshot "$window" card_again
matches_render card_again gameover || fail "no game-over card on the second run"
close_game_within 2
[[ "$GAME_STATUS" == 0 ]] || fail "closing on the card ended the game with status $GAME_STATUS"

heard=$(tunes_heard)
echo "tunes heard:" $heard
in_order "$heard" MUS_TITLE MUS_STAGE1 MUS_GAMEOVER MUS_TITLE MUS_STAGE1 MUS_GAMEOVER ||
  fail "expected the game-over tune after level 1, and the title tune again; heard: $(echo $heard)"
