#!/usr/bin/env bash
# The window on screens of every size, with no window manager. Fullscreen on a screen smaller
# than the picture (a netbook, a projector, a small virtual machine, a pixel short either way)
# shrinks the picture into it, from the start and by F11, and plays on. A screen that changes
# size while covered (a monitor unplugged) is covered again, the picture laid out for its new
# size. A scale asked for that the screen cannot hold is lowered, with one line. Taskbars find
# the window's name, process, machine and icon.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/window_steps.sh"
E2E_SCREEN=1920x1080x24
e2e_begin window_screens
command -v xrandr >/dev/null || fail "xrandr is missing: scripts/install-deps.sh --test installs it"

# Xvfb cannot change its output's mode, but xrandr --fb shrinks its root window (and then
# fails): the root's size is the screen's size the game sees.
screen_size() { xwininfo -root | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
make_screen() {
  xrandr --fb "$1" 2>/dev/null || true
  [[ $(screen_size) == "$1" ]] || fail "the screen could not be made $1 (it is $(screen_size))"
}

GAME_OPTIONS=(--scale 2)
start_game
window=$(wait_for_window)
wait_until 5 "the window kept at 800 x 600" window_size_is 800x600
wait_for_stderr_line "quindle: a window at scale 2 does not fit the desktop's 1920 x 1080; playing at scale 1" 5 ||
  fail "no line said the scale was lowered: $(cat "$ARTIFACTS/stderr")"
focus_window "$window"
wait_until 20 "the title at 800 x 600" shows_scaled title_lowered title

props=$(xprop -id "$window" _NET_WM_NAME _NET_WM_PID WM_CLIENT_MACHINE _NET_WM_ICON 2>&1)
grep -q '_NET_WM_NAME(UTF8_STRING) = "QUINDLE"' <<<"$props" || fail "no _NET_WM_NAME: $props"
grep -q "_NET_WM_PID(CARDINAL) = $GAME_PID\$" <<<"$props" || fail "no _NET_WM_PID of $GAME_PID: $props"
grep -q "WM_CLIENT_MACHINE(STRING) = \"$(hostname)\"" <<<"$props" || fail "no WM_CLIENT_MACHINE: $props"
icon=$(xprop -id "$window" -notype 32c _NET_WM_ICON | tr -d ' ' | cut -d= -f2 | cut -d, -f1-3)
[[ $icon =~ ^([0-9]+),([0-9]+),([0-9]+)$ ]] && ((BASH_REMATCH[1] >= 16 && BASH_REMATCH[2] >= 16)) ||
  fail "no _NET_WM_ICON of a picture's size: $icon"
close_game_within 2

# Started covering each small screen, then (on the smallest) covering it by F11.
GAME_OPTIONS=(--fullscreen)
for size in 640x480 1024x576 800x480 700x700 799x600 1280x599; do
  make_screen "$size"
  start_game
  window=$(wait_for_window)
  wait_until 5 "the window to cover the $size screen" window_size_is "$size"
  focus_window "$window"
  wait_until 20 "the title shrunk into the $size screen" shows_scaled "title_$size" title
  game_running || fail "the game ended covering a $size screen: $(cat "$ARTIFACTS/stderr")"
  close_game_within 2
  [[ $GAME_STATUS == 0 ]] || fail "the game covering a $size screen ended with status $GAME_STATUS"
done

# The window is read only where it is on the screen: the title is awaited before the screen
# shrinks under the 800 x 600 window.
GAME_OPTIONS=()
make_screen 1920x1080
start_game
window=$(wait_for_window)
focus_window "$window"
reach_title "$window"
make_screen 640x480
focus_window "$window"
press_f11_for 640x480
wait_until 5 "the title shrunk into the 640 x 480 screen after F11" shows_scaled title_f11 title
press_key Return
wait_until 10 "play on the 640 x 480 screen" game_running
press_f11_for 800x600
close_game_within 2
[[ $GAME_STATUS == 0 ]] || fail "the game ended with status $GAME_STATUS after F11 on a small screen"

# The screen grows and shrinks under a covering window.
make_screen 1920x1080
GAME_OPTIONS=(--fullscreen)
start_game
window=$(wait_for_window)
focus_window "$window"
wait_until 20 "the title covering the 1920 x 1080 screen" shows_scaled title_wide title
make_screen 1280x1024
wait_until 5 "the window to follow the screen to 1280 x 1024" window_size_is 1280x1024
wait_until 5 "the title laid out for the 1280 x 1024 screen" shows_scaled title_narrower title
make_screen 1600x900
wait_until 5 "the window to follow the screen to 1600 x 900" window_size_is 1600x900
wait_until 5 "the title laid out for the 1600 x 900 screen" shows_scaled title_wider title
close_game_within 2
[[ $GAME_STATUS == 0 ]] || fail "the game ended with status $GAME_STATUS"
echo "scale 2 lowered to 1 on 1920x1080 with a line; taskbar properties set; fullscreen on six small screens and by F11 on 640x480; the picture followed the screen to 1280x1024 and 1600x900"
