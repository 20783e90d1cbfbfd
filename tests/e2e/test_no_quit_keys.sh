#!/usr/bin/env bash
# No key ends the game: Ctrl+Alt+End (Allegro's own quit keys) leaves it running, and the close
# button then ends it as usual.
source "$(dirname "$0")/lib.sh"
e2e_begin no_quit_keys

start_game
window=$(wait_for_window)
focus_window "$window"
xdotool key ctrl+alt+End
close_game_within 3
expect_ending 0 ""
echo "Ctrl+Alt+End left the game running; the close button ended it with status 0"
