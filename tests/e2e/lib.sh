# Shared steps of the end-to-end tests: a private Xvfb display, the real game started in it
# with its sound captured to a file, real key presses, screenshots, and the close request.
# Each test script sources this file, then calls e2e_begin NAME.
set -euo pipefail

: "${QUINDLE_BUILD:?QUINDLE_BUILD must name the build folder}"
: "${WINDOW_TOOL:=$QUINDLE_BUILD/tests/e2e/window_tool}"
GAME="$QUINDLE_BUILD/quindle"
TITLE="QUINDLE"

fail() {
  echo "FAIL: $*" >&2
  [[ -n "${ARTIFACTS:-}" ]] && echo "artifacts in $ARTIFACTS" >&2
  exit 1
}

e2e_cleanup() {
  [[ -n "${GAME_PID:-}" ]] && kill "$GAME_PID" 2>/dev/null || true
  [[ -n "${XVFB_PID:-}" ]] && kill "$XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
}

# Starts a private X display and points ALSA's default device at a capture file.
e2e_begin() {
  ARTIFACTS="$QUINDLE_BUILD/e2e-artifacts/$1"
  rm -rf "$ARTIFACTS" && mkdir -p "$ARTIFACTS"
  trap e2e_cleanup EXIT
  local display_file="$ARTIFACTS/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$display_file" 2>"$ARTIFACTS/xvfb.log" &
  XVFB_PID=$!
  for _ in $(seq 100); do
    [[ -s "$display_file" ]] && break
    sleep 0.05
  done
  [[ -s "$display_file" ]] || fail "Xvfb did not start"
  export DISPLAY=":$(cat "$display_file")"
  CAPTURE="$ARTIFACTS/sound.raw"
  cat >"$ARTIFACTS/asound.conf" <<CONF
pcm.!default { type file; slave.pcm "null"; file "$CAPTURE"; format "raw" }
CONF
  export ALSA_CONFIG_PATH="/usr/share/alsa/alsa.conf:$ARTIFACTS/asound.conf"
}

# Starts the game from folder $1 (the build folder when not given).
start_game() {
  local folder="${1:-$QUINDLE_BUILD}"
  (cd "$folder" && exec "$GAME") >"$ARTIFACTS/stdout" 2>"$ARTIFACTS/stderr" &
  GAME_PID=$!
}

# Waits until the game's window exists; prints its X window id.
wait_for_window() {
  for _ in $(seq 200); do
    if "$WINDOW_TOOL" size "$TITLE" >/dev/null 2>&1; then
      xdotool search --name "^$TITLE\$" | head -n 1
      return 0
    fi
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before its window appeared: $(cat "$ARTIFACTS/stderr")"
    sleep 0.05
  done
  fail "no window titled $TITLE appeared"
}

# Puts the pointer on the window so that it has the keyboard (there is no window manager).
focus_window() {
  xdotool mousemove 400 300
  xdotool windowfocus --sync "$1" 2>/dev/null || true
}

# Saves the window's picture as $ARTIFACTS/$2.png.
screenshot() {
  import -display "$DISPLAY" -window "$1" "$ARTIFACTS/$2.png"
}

# The colour of one pixel of a screenshot, as "r,g,b".
pixel() {
  convert "$ARTIFACTS/$1.png" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

# How many pixels differ between two screenshots.
pixels_changed() {
  compare -metric AE "$ARTIFACTS/$1.png" "$ARTIFACTS/$2.png" null: 2>&1 | cut -d' ' -f1 || true
}

hold_key() {
  xdotool keydown "$1"
  sleep "$2"
  xdotool keyup "$1"
}

# Sends the close request and waits up to $1 seconds for the game to end; its exit status is
# left in GAME_STATUS (not printed: only this shell, the game's parent, can collect it).
close_game_within() {
  "$WINDOW_TOOL" close "$TITLE" || fail "could not send the close request"
  game_ends_within "$1" "the close request"
}

# Sends signal $1 (INT, TERM, HUP) to the game and waits up to $2 seconds for it to end; its
# exit status is left in GAME_STATUS.
signal_game_within() {
  kill -s "$1" "$GAME_PID" || fail "could not send SIG$1"
  game_ends_within "$2" "SIG$1"
}

# Waits up to $1 seconds for the game to end after $2, and collects its exit status.
game_ends_within() {
  for _ in $(seq $(($1 * 20))); do
    if ! kill -0 "$GAME_PID" 2>/dev/null; then
      GAME_STATUS=0
      wait "$GAME_PID" || GAME_STATUS=$?
      GAME_PID=""
      return 0
    fi
    sleep 0.05
  done
  fail "the game did not end within $1 s of $2"
}

# On level 1: climbs the steps right of the start and drops into the pit beyond them, with
# `$1` jumps (12 from the start).
fall_into_the_pit() {
  xdotool keydown Right
  for _ in $(seq "${1:-12}"); do
    press_key x
    sleep 0.25
  done
  xdotool keyup Right
}

# A key pressed as a player presses it: long enough for the game to see it on its next tick.
press_key() {
  hold_key "$1" 0.1
}

# Whether screenshot $1 shows the screen that the game's own drawing makes of "$2 ..."
# (see screen_render), within the display's colour precision; a crop geometry in CROP
# compares only that part. The rendering is kept beside the screenshot.
matches_render() {
  local shot="$1"
  shift
  : "${SCREEN_RENDER:=$QUINDLE_BUILD/tests/e2e/screen_render}"
  "$SCREEN_RENDER" "$QUINDLE_BUILD/quindle.dat" "$ARTIFACTS/$shot-expected.bmp" "$@" || return 1
  local crop=()
  [[ -n "${CROP:-}" ]] && crop=(-crop "$CROP" +repage)
  convert "$ARTIFACTS/$shot.png" "${crop[@]}" "$ARTIFACTS/$shot-part.png"
  convert "$ARTIFACTS/$shot-expected.bmp" "${crop[@]}" "$ARTIFACTS/$shot-expected.png"
  local differing
  differing=$(compare -metric AE -fuzz 2% "$ARTIFACTS/$shot-part.png" "$ARTIFACTS/$shot-expected.png" null: 2>&1 | cut -d' ' -f1 || true)
  echo "$shot: $differing pixels differ from the rendering" >&2
  [[ "$differing" == 0 ]]
}

# The tunes heard in the capture, in order, one line per change: each second matched
# cleanly (score above 0.9) to one of the game's tunes, or silent.
tunes_heard() {
  : "${TUNE_FINDER:=$QUINDLE_BUILD/tests/e2e/tune_finder}"
  "$TUNE_FINDER" "$QUINDLE_BUILD/quindle.dat" "$CAPTURE" >"$ARTIFACTS/tunes.txt"
  awk '$2 == "silent" || $3 > 0.9 { print $2 }' "$ARTIFACTS/tunes.txt" | uniq
}

# Whether the lines of $1 hold the words that follow, in that order (others may come between).
in_order() {
  local heard="$1"
  shift
  printf '%s\n' "$heard" | awk -v want="$*" '
    BEGIN { n = split(want, w, " "); i = 1 }
    i <= n && $0 == w[i] { i++ }
    END { exit !(i > n) }'
}

# Waits up to $2 seconds for the game to print the line $1 on stderr.
wait_for_stderr_line() {
  for _ in $(seq $(($2 * 20))); do
    grep -qxF -- "$1" "$ARTIFACTS/stderr" && return 0
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.05
  done
  grep -qxF -- "$1" "$ARTIFACTS/stderr"
}

# Waits up to $2 seconds for a line of the game's stderr that matches the extended regular
# expression $1.
stderr_line_within() {
  for _ in $(seq $(($2 * 20))); do
    grep -qE -- "$1" "$ARTIFACTS/stderr" 2>/dev/null && return 0
    sleep 0.05
  done
  fail "no line matching '$1' on stderr within $2 s: $(cat "$ARTIFACTS/stderr")"
}

# Fails unless the game ended with status $1 and its stderr is exactly the line $2.
expect_ending() {
  [[ "$GAME_STATUS" == "$1" ]] || fail "the game ended with status $GAME_STATUS, not $1: $(cat "$ARTIFACTS/stderr")"
  [[ "$(cat "$ARTIFACTS/stderr")" == "$2" ]] || fail "stderr was not just '$2': $(cat "$ARTIFACTS/stderr")"
}

# Starts the game and waits until level 1 is being played (the sky's first colour in the
# window's corner).
start_level_1() {
  start_game
  local window
  window=$(wait_for_window)
  focus_window "$window"
  for _ in $(seq 100); do
    screenshot "$window" title_reached && matches_render title_reached title 2>/dev/null && break
    sleep 0.1
  done
  press_key Return
  for _ in $(seq 200); do
    screenshot "$window" level_1_reached 2>/dev/null || true
    [[ -s "$ARTIFACTS/level_1_reached.png" && $(pixel level_1_reached 5 5) == "166,235,255" ]] && {
      echo "$window"
      return 0
    }
    sleep 0.05
  done
  fail "level 1 did not begin within 10 s"
}
