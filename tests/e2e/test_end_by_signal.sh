#!/usr/bin/env bash
# An interrupt (Ctrl+C in the terminal), a terminate (from the desktop session or `kill`) and a
# hang-up end the game as the close button does, on the title, in play and in the pause: the
# game ends within 2 s, with status 0 and nothing on stderr.
source "$(dirname "$0")/lib.sh"
e2e_begin end_by_signal

# Whether the screenshot $1 shows the screen that the signal is meant to land on.
shows_title() { matches_render "$1" title; }
shows_play() { [[ $(pixel "$1" 5 5) == "$LEVEL_1_SKY" ]]; }
shows_pause() { CROP=423x83+189+259 matches_render "$1" pause; }

cases=(
  "INT title" "TERM title" "HUP title"
  "INT play" "TERM play"
  "INT pause" "TERM pause"
)
for case in "${cases[@]}"; do
  read -r signal screen <<<"$case"
  start_game
  window=$(wait_for_window)
  focus_window "$window"
  reach_title "$window"
  "reach_$screen" "$window"
  screenshot "$window" "$screen-$signal"
  "shows_$screen" "$screen-$signal" || fail "did not reach the $screen screen before sending SIG$signal"
  signal_game_within "$signal" 2
  [[ "$GAME_STATUS" == 0 ]] || fail "SIG$signal on the $screen screen ended the game with status $GAME_STATUS"
  [[ ! -s "$ARTIFACTS/stderr" ]] ||
    fail "SIG$signal on the $screen screen wrote to stderr: $(cat "$ARTIFACTS/stderr")"
  echo "SIG$signal on the $screen screen: ended with status 0, nothing on stderr"
done
