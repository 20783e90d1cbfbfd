#!/usr/bin/env bash
# Every life lost in the pit of level 1 leads to the game-over card with its tune; Enter there
# leads back to the title screen, whose tune starts again; the close button ends the game on
# the card.
source "$(dirname "$0")/lib.sh"
e2e_begin game_over

start_game
window=$(wait_for_window)
focus_window "$window"
reach_title "$window"
wait_for_sound 2 10 "two seconds of the title tune, to tell it apart in the capture"
reach_play "$window"
fall_until_the_card "$window"
wait_for_sound 2 10 "two seconds of the game-over tune"

press_key Return
wait_for_render 10 "the title after Enter on the card" "$window" title_again title
wait_for_sound 2 10 "two seconds of the title tune again"

# Once more to the card, to close the window there.
reach_play "$window"
fall_until_the_card "$window"
wait_for_sound 2 10 "two seconds of the game-over tune again"
close_game_within 2
[[ "$GAME_STATUS" == 0 ]] || fail "closing on the card ended the game with status $GAME_STATUS"

heard=$(tunes_heard)
echo "tunes heard:" $heard
in_order "$heard" MUS_TITLE MUS_STAGE1 MUS_GAMEOVER MUS_TITLE MUS_STAGE1 MUS_GAMEOVER ||
  fail "expected the game-over tune after level 1, and the title tune again; heard: $(echo $heard)"
