#!/usr/bin/env bash
# A game recorded at scale 1 through F11 both ways, the focus lost and found again after the
# window was made anew, and the recorder stopped for 7 s; then played back at scale 2 with F11
# pressed during the playback. The recorder keeps its file, the playback ends by itself with
# status 0 and says nothing: no screen differs whatever the window's size, and the recorded
# stop holds the playback without a word about a stopped clock.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/window_steps.sh"
E2E_SCREEN=1920x1200x24
e2e_begin record_through_f11
recording="$ARTIFACTS/run.journey"

start_game "$QUINDLE_BUILD" --record "$recording"
window=$(wait_for_window)
focus_window "$window"
reach_title "$window"
press_f11_for 1920x1200
focus_window "$window"
press_key Return
# The picture fills the screen's height at 1600 x 1200, 160 pixels in.
sky_covering() { [[ $(window_pixel 170 10) == "$LEVEL_1_SKY" ]]; }
wait_until 10 "level 1's sky covering the screen" sky_covering
press_f11_for 800x600
focus_window "$window"
wait_until 10 "level 1's sky in the window again" shows_level_1

# The focus taken at once, while the window manager's shuffling after a change of size is
# still ignored: the game pauses once that time is over.
"$WINDOW_TOOL" steal-focus 2 &
stealer=$!
wait_for_pause_box "$window" 5 "the pause box when the focus is lost after F11" focus_lost
wait "$stealer"
focus_window "$window"
press_key Return
wait_until 5 "level 1 again after Enter" shows_no_pause_box "$window" resumed

kill -STOP "$GAME_PID"
sleep 7
kill -CONT "$GAME_PID"
hold_key Right 1
close_game_within 5
[[ "$GAME_STATUS" == 0 ]] || fail "the recorder ended with status $GAME_STATUS: $(cat "$ARTIFACTS/stderr")"
head -n 1 "$recording" | grep -qx "quindle journey" || fail "no recording was kept"
leftovers=$(find "$ARTIFACTS" -name 'run.journey.tmp.*')
[[ -z "$leftovers" ]] || fail "the recording left $leftovers beside it"

start_game "$QUINDLE_BUILD" --play "$recording" --scale 2
window=$(wait_for_window)
[[ $(window_size) == 1600x1200 ]] || fail "the playback's window is $(window_size), not 1600x1200"
focus_window "$window"
sleep 3
press_f11_for 1920x1200
sleep 2
press_f11_for 1600x1200
game_ends_within 90 "the end of the recording"
expect_ending 0 ""
