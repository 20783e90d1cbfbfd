# Steps shared by the tests of the window's size: the window at a scale or covering the
# screen, F11, and the picture brought back to its own 800 x 600 to find the pondrel in.
# Sourced after lib.sh.

window_size() {
  window_tool size "$TITLE" 2>/dev/null
}

window_size_is() {
  [[ $(window_size) == "$1" ]]
}

# Whether window $1's top-left corner is the screen's.
window_at_corner() {
  xwininfo -id "$1" | grep -q "Absolute upper-left X:  0" &&
    xwininfo -id "$1" | grep -q "Absolute upper-left Y:  0"
}

# The picture's place on a window of the size $1 ("WxH"), as a crop geometry: as large as
# fits keeping its 4:3 shape, centred.
picture_place_on() {
  awk -F x '{ w = $1; h = $2
    if (w * 600 >= h * 800) { pw = int(h * 800 / 600); ph = h } else { pw = w; ph = int(w * 600 / 800) }
    printf "%dx%d+%d+%d\n", pw, ph, int((w - pw) / 2), int((h - ph) / 2) }' <<<"$1"
}

# Whether the window, saved as $ARTIFACTS/$1.png, shows the game's drawing of "$2 ..."
# scaled as the game scales it, black around it.
shows_scaled() {
  local shot="$1"
  shift
  render_expected "$shot" "$@" || return 1
  window_tool matches-scaled "$TITLE" "$ARTIFACTS/$shot-expected.bmp" "$ARTIFACTS/$shot.png" >"$ARTIFACTS/$shot.diff"
}

# F11 pressed as a player presses it, then the window awaited at size $1.
press_f11_for() {
  press_key F11
  wait_until 5 "the window to become $1 after F11" window_size_is "$1"
}

# Saves what window $1 shows of the picture, brought back to 800 x 600 (the first window pixel
# of each picture pixel), as screenshot $2 (PNG and BMP).
picture_shot() {
  local size place
  size=$(window_size) && place=$(picture_place_on "$size") || return 1
  window_tool shot "$1" "$ARTIFACTS/$2-window.png" 2>/dev/null &&
    calm convert "$ARTIFACTS/$2-window.png" -crop "$place" +repage -sample '800x600!' \
      -write "$ARTIFACTS/$2.png" "BMP3:$ARTIFACTS/$2.bmp"
}

# Whether window $1 (saved as screenshot $2) shows the pondrel in pose $3.
pondrel_pose_is() {
  picture_shot "$1" "$2" && [[ $(find_pondrel "$2" | cut -d' ' -f1) == "$3" ]]
}

# In window $1: waits for the pondrel to fall asleep, then holds the left button down on the
# middle of its standing picture, where the window draws it, until it wakes to drowsy.
poke_the_sleeper() {
  wait_until 20 "the pondrel to fall asleep (see asleep.png)" pondrel_pose_is "$1" asleep PONDREL_SLEEP
  local pose px py facing size place pw ph left top
  read -r pose px py facing <<<"$(find_pondrel asleep)"
  size=$(window_size)
  place=$(picture_place_on "$size")
  IFS='x+' read -r pw ph left top <<<"$place"
  # The middle of the window pixels that show picture pixel (px + 20, py + 20).
  local x=$((left + ((px + 20) * pw + pw / 2) / 800)) y=$((top + ((py + 20) * ph + ph / 2) / 600))
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove --window "$1" "$x" "$y"
  wait_until 2 "the pointer to reach the pondrel" pointer_at $((X + x)) $((Y + y))
  xdotool mousedown 1
  local woken=yes
  holds_within 3 pondrel_pose_is "$1" poked PONDREL_DUCK || woken=no
  xdotool mouseup 1
  [[ $woken == yes ]] || fail "a click on the sleeper at $x, $y of a $size window did not wake it (see poked.png)"
}
