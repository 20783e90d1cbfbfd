# The walk through F11, the focus and minimizing under a real window manager, shared by
# test_window_managers.sh and scripts/wm-walk.sh. Sourced after lib.sh and window_steps.sh,
# on a 1920 x 1080 display.

# Starts window manager $1 (openbox, icewm, fluxbox, xfwm4, mutter, or picom or xcompmgr over
# openbox) and waits until it manages the screen; its process ids are left in WM_PIDS.
start_window_manager() {
  WM_PIDS=()
  case "$1" in
    openbox) openbox --sm-disable >"$ARTIFACTS/$1.log" 2>&1 & WM_PIDS+=($!) ;;
    icewm) icewm >"$ARTIFACTS/$1.log" 2>&1 & WM_PIDS+=($!) ;;
    fluxbox)
      # fluxbox sets the desktop's background through fbsetbg, which pops up a message
      # without a background setter installed: its style is told to set none.
      printf 'background: none\n' >"$ARTIFACTS/fluxbox-overlay"
      printf 'session.styleOverlay: %s\nsession.screen0.rootCommand:\n' "$ARTIFACTS/fluxbox-overlay" \
        >"$ARTIFACTS/fluxbox-rc"
      fluxbox -rc "$ARTIFACTS/fluxbox-rc" >"$ARTIFACTS/$1.log" 2>&1 & WM_PIDS+=($!) ;;
    # xfwm4 and mutter read their settings over a session bus.
    xfwm4) dbus-run-session -- xfwm4 --compositor=off >"$ARTIFACTS/$1.log" 2>&1 & WM_PIDS+=($!) ;;
    mutter) dbus-run-session -- mutter --x11 --replace >"$ARTIFACTS/$1.log" 2>&1 & WM_PIDS+=($!) ;;
    picom | xcompmgr)
      openbox --sm-disable >"$ARTIFACTS/openbox.log" 2>&1 & WM_PIDS+=($!)
      if [[ $1 == picom ]]; then picom --backend xrender >"$ARTIFACTS/$1.log" 2>&1 & else xcompmgr >"$ARTIFACTS/$1.log" 2>&1 & fi
      WM_PIDS+=($!) ;;
    *) fail "no way to start window manager $1" ;;
  esac
  wait_until 10 "$1 to manage the screen" manager_running
}

manager_running() {
  local check
  check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -o '0x[0-9a-f]*') || return 1
  xprop -id "$check" _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1
}

stop_window_manager() {
  local pid
  for pid in ${WM_PIDS[@]+"${WM_PIDS[@]}"}; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  WM_PIDS=()
}

# Whether the window shows level 1's sky at picture pixel (5, 5), wherever the picture lies.
sky_at_picture_corner() {
  local size place left top width
  size=$(window_size) && place=$(picture_place_on "$size") || return 1
  IFS='x+' read -r width _ left top <<<"$place"
  [[ $(window_pixel $((left + 5 * width / 800 + 1)) $((top + 5 * width / 800 + 1))) == "$LEVEL_1_SKY" ]]
}

no_pause_box() {
  shows_no_pause_box "$1" "$2"
}

# The whole walk under window manager $1: into play; F11 sixteen times, the window covering
# the screen and given back each time with the play going on, unpaused; another program
# taking the focus pauses the game; minimizing pauses it. Prints what it saw.
walk_under() {
  local manager="$1" window press screen
  screen=$(xwininfo -root | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
  start_window_manager "$manager"
  start_game
  window=$(wait_for_window)
  wait_until 5 "the window at 800 x 600 under $manager" window_size_is 800x600
  focus_window "$window"
  reach_title "$window"
  reach_play "$window"
  for press in $(seq 1 16); do
    if ((press % 2)); then
      press_f11_for "$screen"
      wait_until 5 "the window at the screen's corner under $manager (F11 press $press)" window_at_corner "$window"
      wait_until 5 "level 1 covering the screen under $manager (F11 press $press)" sky_at_picture_corner
    else
      press_f11_for 800x600
      wait_until 5 "level 1 in the window under $manager (F11 press $press)" sky_at_picture_corner
      no_pause_box "$window" "f11_$press" ||
        fail "F11 press $press under $manager paused the game (see f11_$press.png)"
    fi
    game_running || fail "the game ended at F11 press $press under $manager: $(cat "$ARTIFACTS/stderr")"
  done

  # Taken at once, while the window manager's shuffling after F11 is still ignored
  # (focus_judge.h): the game pauses once that time is over.
  "$WINDOW_TOOL" steal-focus 2 &
  local stealer=$!
  wait_for_pause_box "$window" 5 "the pause box when another program took the focus under $manager" \
    "focus_lost_$manager"
  wait "$stealer" || true
  focus_window "$window"
  xdotool windowactivate "$window" 2>/dev/null || true
  press_key Return
  wait_until 5 "the pause box to go after Enter under $manager" no_pause_box "$window" "unpaused_$manager"

  xdotool windowminimize "$window"
  local minimized=no
  wait_until_minimized() { xprop -id "$window" WM_STATE 2>/dev/null | grep -q "Iconic"; }
  holds_within 5 wait_until_minimized && minimized=yes
  xdotool windowactivate "$window" 2>/dev/null || xdotool windowmap "$window"
  wait_until 5 "the window shown again under $manager" window_size_is 800x600
  focus_window "$window"
  wait_for_pause_box "$window" 5 "the pause box after minimizing under $manager" "minimized_$manager"

  close_game_within 2
  [[ $GAME_STATUS == 0 ]] || fail "the game under $manager ended with status $GAME_STATUS"
  grep -q "did not answer" "$ARTIFACTS/stderr" && fail "under $manager: $(cat "$ARTIFACTS/stderr")"

  GAME_OPTIONS=(--fullscreen)
  start_game
  window=$(wait_for_window)
  wait_until 5 "the window started covering the screen under $manager" window_size_is "$screen"
  wait_until 5 "the window started covering the screen at its corner under $manager" window_at_corner "$window"
  close_game_within 2
  GAME_OPTIONS=()
  stop_window_manager
  echo "$manager: 16 F11 presses covered the screen from its corner and gave back the window unpaused; the focus lost paused; minimizing (iconic: $minimized) paused; --fullscreen covered it from the start"
}
