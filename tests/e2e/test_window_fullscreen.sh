#!/usr/bin/env bash
# Started covering a 1920 x 1080 screen with no window manager: the window is the screen's
# size at its corner, the picture fills its height at 1440 x 1080 (each picture pixel one or
# two window pixels wide and high) between black bars. F11 gives the 800 x 600 window and
# covers the screen again; a click where the sleeping pondrel is drawn wakes it.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/window_steps.sh"
E2E_SCREEN=1920x1080x24
e2e_begin window_fullscreen
GAME_OPTIONS=(--fullscreen)

start_game
window=$(wait_for_window)
[[ $(window_size) == 1920x1080 ]] || fail "the fullscreen window is $(window_size), not 1920x1080"
window_at_corner "$window" || fail "the fullscreen window is not at the screen's corner"
focus_window "$window"
wait_until 20 "the title filling the screen's height" shows_scaled title title
wait_for_sound 1 10 "a second of the title tune"

press_f11_for 800x600
wait_until 5 "the title in the 800 x 600 window" shows_scaled title_window title
focus_window "$window"
press_f11_for 1920x1080
window_at_corner "$window" || fail "the window covering the screen again is not at its corner"
wait_until 5 "the title filling the screen's height again" shows_scaled title_again title

press_key Return
# Picture pixel (5, 5) is window pixel (249, 9) on a 1440 x 1080 picture 240 pixels in.
sky_shown_at() { [[ $(window_pixel "$1" "$2") == "$LEVEL_1_SKY" ]]; }
wait_until 10 "level 1's sky" sky_shown_at 249 9
poke_the_sleeper "$window"

close_game_within 2
[[ "$GAME_STATUS" == 0 ]] || fail "the game ended with status $GAME_STATUS"
echo "1920x1080 from the start with the picture at 1440x1080; 800x600 under F11 and back; poked awake"
