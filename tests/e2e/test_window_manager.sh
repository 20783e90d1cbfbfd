#!/usr/bin/env bash
# Under a real window manager (openbox): F11 asks it for the standard fullscreen state, and the
# window then covers the screen; F11 again drops the state and gives the 800 x 600 window back.
# Started with --fullscreen, the window has the state from the start.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/window_steps.sh"
E2E_SCREEN=1920x1080x24
e2e_begin window_manager
command -v openbox >/dev/null || fail "openbox is missing: scripts/install-deps.sh --test installs it"

openbox --sm-disable >"$ARTIFACTS/openbox.log" 2>&1 &
WM_PID=$!
trap 'kill "$WM_PID" 2>/dev/null || true; e2e_cleanup' EXIT
manager_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
wait_until 10 "openbox to manage the screen" manager_running

start_game
window=$(wait_for_window)
wait_until 5 "the window at 800 x 600" window_size_is 800x600
focus_window "$window"
reach_title "$window"

fullscreen_state() { xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }
# The window manager places its frame at the screen's corner; the game's window is its child.
covers_the_screen() {
  window_size_is 1920x1080 && xwininfo -id "$window" | grep -q "Absolute upper-left X:  0" &&
    xwininfo -id "$window" | grep -q "Absolute upper-left Y:  0"
}
press_key F11
wait_until 5 "the fullscreen state after F11" fullscreen_state
wait_until 5 "the window to cover the screen" covers_the_screen
wait_until 5 "the title filling the screen's height" shows_scaled title_covering title

press_key F11
no_fullscreen_state() { ! fullscreen_state; }
wait_until 5 "the fullscreen state to go after F11 again" no_fullscreen_state
wait_until 5 "the 800 x 600 window back" window_size_is 800x600
wait_until 5 "the title in the window again" shows_scaled title_back title

close_game_within 2
[[ "$GAME_STATUS" == 0 ]] || fail "the game ended with status $GAME_STATUS"

GAME_OPTIONS=(--fullscreen)
start_game
window=$(wait_for_window)
wait_until 5 "the fullscreen state from the start" fullscreen_state
wait_until 5 "the window to cover the screen from the start" covers_the_screen
wait_until 20 "the title filling the screen's height from the start" shows_scaled title_from_start title
close_game_within 2
[[ "$GAME_STATUS" == 0 ]] || fail "the game started covering the screen ended with status $GAME_STATUS"
echo "openbox: F11 set _NET_WM_STATE_FULLSCREEN and 1920x1080 at the corner; F11 dropped it and gave 800x600 back; --fullscreen had it from the start"
