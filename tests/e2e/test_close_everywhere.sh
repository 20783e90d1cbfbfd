#!/usr/bin/env bash
# The window's close button ends the game with status 0 within 2 s on every screen a player
# can reach: the title, the flash of the prompt, the intro card, play, the pause, and while
# another program has the focus.
source "$(dirname "$0")/lib.sh"
e2e_begin close_everywhere

reach_title() { sleep 1; }
reach_flash() { press_key Return; sleep 0.5; }
reach_intro() { press_key Return; sleep 2.3; }
reach_play() { press_key Return; sleep 4; }
reach_pause() { reach_play; press_key Return; sleep 0.5; }
reach_focus_away() {
  "$WINDOW_TOOL" steal-focus 10 &
  STEALER=$!
  sleep 1
}

for screen in title flash intro play pause focus_away; do
  start_game
  window=$(wait_for_window)
  focus_window "$window"
  sleep 0.5
  "reach_$screen"
  close_game_within 2
  [[ "$GAME_STATUS" == 0 ]] || fail "closing on the $screen screen ended the game with status $GAME_STATUS"
  echo "$screen: closed with status 0"
done
kill "$STEALER" 2>/dev/null || true
