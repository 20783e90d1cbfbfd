#!/usr/bin/env bash
# The secret code typed on the title screen with the arrow keys, Z and X gives thirty lives:
# the first intro card shows "x 30". Closing the window during that card ends the game once
# the card's rest is over.
source "$(dirname "$0")/lib.sh"
e2e_begin code

start_game
window=$(wait_for_window)
focus_window "$window"
reach_title "$window"
# Drawn before the card can show: on a busy machine the drawing could outlast it.
render_expected intro intro 30 0
for key in Left Left Right Right Up Down z x z x; do
  press_key "$key"
  # A letter counts once all keys are up again: let a tick see none held.
  sleep 0.05
done
press_key Return
wait_for_render 10 "the first card to show x 30 (the code gives thirty lives)" "$window" intro intro 30 0

close_game_within 2
[[ "$GAME_STATUS" == 0 ]] || fail "the game ended with status $GAME_STATUS"
echo "the first card shows x 30; closed with status 0"
