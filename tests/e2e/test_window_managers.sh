#!/usr/bin/env bash
# The F11, focus and minimize walk (window_manager_walk.sh) under openbox, or under the window
# managers named in WALK_MANAGERS, with its artifacts under WALK_NAME. test_window_under_*.sh
# walk under icewm and fluxbox beside it.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/window_steps.sh"
source "$(dirname "$0")/window_manager_walk.sh"
E2E_SCREEN=1920x1080x24
e2e_begin "${WALK_NAME:-window_managers}"
trap 'stop_window_manager; e2e_cleanup' EXIT

for manager in ${WALK_MANAGERS:-openbox}; do
  command -v "$manager" >/dev/null || fail "$manager is missing: scripts/install-deps.sh --test installs it"
  walk_under "$manager"
done

# openbox killed while it turns the window to cover the screen: the game plays on in its
# window, whatever size it was left at, for longer than the display watch's 5 s, and F11 then
# works without a window manager.
if [[ -z ${WALK_MANAGERS:-} ]]; then
  start_window_manager openbox
  start_game
  window=$(wait_for_window)
  focus_window "$window"
  reach_title "$window"
  press_key F11
  kill -KILL "${WM_PIDS[@]}"
  WM_PIDS=()
  sleep 7
  game_running || fail "the game ended when the window manager died during F11: $(cat "$ARTIFACTS/stderr")"
  focus_window "$window"
  wait_until 5 "the title in the window the dead window manager left" shows_scaled title_wm_gone title
  press_key F11
  wait_until 5 "the title after F11 with no window manager" shows_scaled title_no_wm title
  close_game_within 2
  [[ $GAME_STATUS == 0 ]] || fail "the game ended with status $GAME_STATUS after its window manager died"
  echo "openbox killed during F11: the game played on in its window, and F11 worked after"
fi
