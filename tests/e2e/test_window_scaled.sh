#!/usr/bin/env bash
# The game at twice its size: a 1600 x 1200 window showing each picture pixel as a 2 x 2
# block. F11 covers the screen (the picture as large as fits, black bars beside it, the window's
# new shared memory private) and gives the window back, on the title and in play, keys held
# through it staying held; a click where the sleeping pondrel is drawn wakes it, in the
# window and covering the screen.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/window_steps.sh"
E2E_SCREEN=1920x1200x24
e2e_begin window_scaled
GAME_OPTIONS=(--scale 2)

start_game
window=$(wait_for_window)
[[ $(window_size) == 1600x1200 ]] || fail "the window at scale 2 is $(window_size), not 1600x1200"
focus_window "$window"
wait_until 20 "the title at twice its size" shows_scaled title title
wait_for_sound 1 10 "a second of the title tune"

press_f11_for 1920x1200
window_at_corner "$window" || fail "the fullscreen window is not at the screen's corner"
wait_until 5 "the title covering the screen, bars beside it" shows_scaled title_covering title
# Each size has new memory shared with the X server: it is made private too.
awk -v pid="$GAME_PID" 'NR > 1 && $5 == pid { print $2, $3 }' /proc/sysvipc/shm >"$ARTIFACTS/segments"
[[ -s "$ARTIFACTS/segments" ]] || fail "the game shares no memory with the X server: nothing to check"
while read -r id perms; do
  ((8#$perms & 8#077)) && fail "segment $id, made for the screen's size, is open to other users (mode $perms)"
done <"$ARTIFACTS/segments"
press_f11_for 1600x1200
wait_until 5 "the title back at twice its size" shows_scaled title_back title

press_key Return
# Picture pixel (5, 5) is window pixel (10, 10) at twice the size.
sky_shown_at() { [[ $(window_pixel "$1" "$2") == "$LEVEL_1_SKY" ]]; }
wait_until 10 "level 1's sky" sky_shown_at 10 10
press_f11_for 1920x1200
wait_until 5 "level 1's sky beside a black bar" sky_shown_at 170 10
[[ $(window_pixel 5 5) == "0,0,0" ]] || fail "the bar beside the picture is $(window_pixel 5 5), not black"
press_f11_for 1600x1200
wait_until 5 "level 1's sky at twice the size again" sky_shown_at 10 10

# A key held through F11 stays held: the pondrel walks on from the start (x 160) while Right
# is down, though the window lost and regained the focus in between. A dropped key leaves it
# a few pixels from the start for good; on a busy machine the walk itself can take seconds.
pondrel_right_of() {
  picture_shot "$window" walking || return 1
  local pose x
  read -r pose x _ <<<"$(find_pondrel walking)"
  [[ -n "$x" ]] && ((x >= $1))
}
xdotool keydown Right
press_f11_for 1920x1200
walked=yes
holds_within 10 pondrel_right_of 300 || walked=no
xdotool keyup Right
[[ $walked == yes ]] || fail "the pondrel stopped when F11 was pressed with Right held (see walking.png)"

poke_the_sleeper "$window"
press_f11_for 1600x1200
poke_the_sleeper "$window"

close_game_within 2
[[ "$GAME_STATUS" == 0 ]] || fail "the game ended with status $GAME_STATUS"
echo "1600x1200 at scale 2, 1920x1200 under F11 and back, on the title and in play; poked awake in both"
