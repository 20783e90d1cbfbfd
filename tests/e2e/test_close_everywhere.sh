#!/usr/bin/env bash
# The window's close button ends the game with status 0 within 2 s on every screen a player
# can reach: the title, the flash of the prompt, the intro card, play, the pause, and while
# another program has the focus.
source "$(dirname "$0")/lib.sh"
e2e_begin close_everywhere

for screen in title flash intro play pause focus_away; do
  start_game
  window=$(wait_for_window)
  focus_window "$window"
  reach_title "$window"
  "reach_$screen" "$window"
  close_game_within 2
  [[ "$GAME_STATUS" == 0 ]] || fail "closing on the $screen screen ended the game with status $GAME_STATUS"
  echo "$screen: closed with status 0"
done
kill "$STEALER" 2>/dev/null || true
