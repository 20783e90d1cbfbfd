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

# Microseconds of the wall clock.
now_us() {
  echo "$((10#${EPOCHREALTIME//[.,]/}))"
}

# The polls below run thousands of times a test, and starting a process costs milliseconds of
# processor here: they read the clock, reckon and sleep without one. `sleep` is bash's own
# timed read on a pipe that never delivers (this shell holds both its ends).
exec {NAP_FD}<> <(:)
sleep() {
  read -rt "$1" -u "$NAP_FD" _ || true
}

# Sets variable $1 to the microseconds in $2 seconds (may be fractional: 2, 0.5, 1.25).
us_in() {
  local whole=${2%%.*} fraction=000000
  [[ $2 == *.* ]] && fraction=${2#*.}000000
  printf -v "$1" '%d' $((10#${whole:-0} * 1000000 + 10#${fraction:0:6}))
}

# Polls COMMAND [ARGS...] every 50 ms until it succeeds; fails, saying what was awaited, once
# SECONDS (may be fractional) have passed without it:
#   wait_until SECONDS DESCRIPTION COMMAND [ARGS...]
wait_until() {
  local limit=$1 description=$2
  shift 2
  holds_within "$limit" "$@" || fail "waited $limit s for $description"
}

# Whether COMMAND [ARGS...] succeeds within SECONDS, polled every 50 ms. A check that takes
# longer than 25 ms (a screenshot compared) gets a pause twice as long as itself, up to 0.3 s,
# so that polling leaves the game under test and the tests beside it most of the processor
# and still sees a screen shown for a second and a half on a busy machine:
#   holds_within SECONDS COMMAND [ARGS...]
holds_within() {
  local limit deadline checked took pause nap
  us_in limit "$1"
  deadline=$((10#${EPOCHREALTIME//[.,]/} + limit))
  shift
  while checked=$((10#${EPOCHREALTIME//[.,]/})) && ! "$@"; do
    took=$((10#${EPOCHREALTIME//[.,]/} - checked))
    ((checked + took < deadline)) || return 1
    pause=$((took > 150000 ? 300000 : took > 25000 ? 2 * took : 50000))
    printf -v nap '%d.%06d' $((pause / 1000000)) $((pause % 1000000))
    sleep "$nap"
  done
}

# Runs a command that only looks at what the game showed or played at a lower priority than
# the game while the game runs in real time beside it. Once it has ended, at the usual one:
# niced, an analysis after the game (the tunes heard) waits behind every other test's games.
calm() {
  if [[ -n "${GAME_PID:-}" ]] && game_running; then
    nice -n 10 "$@"
  else
    "$@"
  fi
}

e2e_cleanup() {
  stop_window_server
  [[ -n "${GAME_PID:-}" ]] && kill "$GAME_PID" 2>/dev/null || true
  [[ -n "${XVFB_PID:-}" ]] && kill "$XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
}

# Starts a private X display (of E2E_SCREEN, 1024x768x24 when not set, with Xvfb's options
# in E2E_XVFB_OPTIONS if any) and points ALSA's default device at a capture file.
e2e_begin() {
  ARTIFACTS="$QUINDLE_BUILD/e2e-artifacts/$1"
  rm -rf "$ARTIFACTS" && mkdir -p "$ARTIFACTS"
  trap e2e_cleanup EXIT
  local display_file="$ARTIFACTS/display"
  Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1024x768x24}" ${E2E_XVFB_OPTIONS:-} -nolisten tcp -noreset 3>"$display_file" 2>"$ARTIFACTS/xvfb.log" &
  XVFB_PID=$!
  wait_until 10 "Xvfb to start" test -s "$display_file"
  export DISPLAY=":$(cat "$display_file")"
  CAPTURE="$ARTIFACTS/sound.raw"
  cat >"$ARTIFACTS/asound.conf" <<CONF
pcm.!default { type file; slave.pcm "null"; file "$CAPTURE"; format "raw" }
CONF
  export ALSA_CONFIG_PATH="/usr/share/alsa/alsa.conf:$ARTIFACTS/asound.conf"
  start_window_server
}

# One window_tool serves the test's display from e2e_begin on (`window_tool serve`): a poll
# then costs no process and no new connection. Its complaints of its own go to a log.
start_window_server() {
  stop_window_server
  coproc WINDOW_SERVER { exec "$WINDOW_TOOL" serve 2>>"$ARTIFACTS/window_tool.log"; }
  WINDOW_SERVER_DISPLAY=$DISPLAY
}

stop_window_server() {
  local pid=${WINDOW_SERVER_PID:-}
  [[ -n "$pid" ]] || return 0
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# Seconds a served command may take before it counts as failed: the display may hang.
: "${WINDOW_SERVER_PATIENCE:=20}"

# window_tool COMMAND ARGS...: as the program, through the server where it can serve: on
# its own display, and in this shell or a command substitution (background jobs and
# pipelines have not its pipes). Where it cannot, or has gone with its display, the program
# runs on its own. steal-focus always does.
window_tool() {
  [[ $1 != steal-focus ]] && ask_window_server "$@" && return "$WINDOW_SERVER_STATUS"
  "$WINDOW_TOOL" "$@"
}

# Sends "$@" to the server and prints its answer, its status left in WINDOW_SERVER_STATUS;
# fails, having sent nothing, when the server cannot be reached. Each request has an id, so
# that an answer that came too late for its request is passed over.
ask_window_server() {
  [[ -n "${WINDOW_SERVER[1]:-}" && "${DISPLAY:-}" == "${WINDOW_SERVER_DISPLAY:-}" ]] || return 1
  local id="$BASHPID.${EPOCHREALTIME//[.,]/}" sent=0 line out="" err=""
  # A server gone makes the write fail; untrapped, the signal would end this shell.
  trap : PIPE
  { printf '%s\0' "$id" "$#" "$@" >&"${WINDOW_SERVER[1]}"; } 2>/dev/null && sent=1
  trap - PIPE
  ((sent)) || return 1
  WINDOW_SERVER_STATUS=1
  while IFS= read -r -t "$WINDOW_SERVER_PATIENCE" -u "${WINDOW_SERVER[0]}" line; do
    case $line in
      o:*) out+="${line:2}"$'\n' ;;
      e:*) err+="${line:2}"$'\n' ;;
      "=$id "*)
        WINDOW_SERVER_STATUS=${line##* }
        break
        ;;
      =*) out="" err="" ;;
    esac
  done
  [[ $line == "=$id "* ]] || err+="window_tool: no answer to $1 within $WINDOW_SERVER_PATIENCE s"$'\n'
  printf '%s' "$out"
  printf '%s' "$err" >&2
}

# Starts the game from folder $1 (the build folder when not given), with the options in the
# array GAME_OPTIONS if there is one, then the options that follow.
start_game() {
  local folder="${1:-$QUINDLE_BUILD}"
  shift $(($# > 0 ? 1 : 0))
  forget_last_game
  (cd "$folder" && exec "$GAME" ${GAME_OPTIONS[@]+"${GAME_OPTIONS[@]}"} "$@") >"$ARTIFACTS/stdout" 2>"$ARTIFACTS/stderr" &
  GAME_PID=$!
}

# Empties the last game's output before the next game starts: the new game's shell opens the
# files only when it runs, and a wait for a line must not find the last game's meanwhile.
forget_last_game() {
  : >"$ARTIFACTS/stdout"
  : >"$ARTIFACTS/stderr"
}

game_running() {
  kill -0 "$GAME_PID" 2>/dev/null
}

# Whether the game's window is up; fails at once if the game ended instead.
window_shown() {
  window_tool size "$TITLE" >/dev/null 2>&1 && return 0
  game_running || fail "the game ended before its window appeared: $(cat "$ARTIFACTS/stderr")"
  return 1
}

# Waits until the game's window exists; prints its X window id. A sanitized game under a
# busy machine takes seconds to start, so the limit is generous.
wait_for_window() {
  wait_until 30 "a window titled $TITLE" window_shown
  xdotool search --name "^$TITLE\$" | head -n 1
}

# Puts the pointer on the window so that it has the keyboard (there is no window manager).
focus_window() {
  xdotool mousemove 400 300
  xdotool windowfocus --sync "$1" 2>/dev/null || true
}

# Saves the window's picture as $ARTIFACTS/$2.png, and as $2.bmp for find_pondrel, at once:
# some tests take it at a set time. window_tool writes it with little compression, as waits
# take many.
screenshot() {
  window_tool shot "$1" "$ARTIFACTS/$2.png" "$ARTIFACTS/$2.bmp"
}

# The colour of one pixel of a screenshot, as "r,g,b".
pixel() {
  calm convert "$ARTIFACTS/$1.png" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

# How many pixels differ between two screenshots.
pixels_changed() {
  calm compare -metric AE "$ARTIFACTS/$1.png" "$ARTIFACTS/$2.png" null: 2>&1 | cut -d' ' -f1 || true
}

# Holds key $1 down for $2 seconds: the game reads the keys as they are held, once a tick.
hold_key() {
  xdotool keydown "$1"
  sleep "$2"
  xdotool keyup "$1"
}

# Sends the close request and waits up to $1 seconds for the game to end; its exit status is
# left in GAME_STATUS (not printed: only this shell, the game's parent, can collect it).
close_game_within() {
  window_tool close "$TITLE" || fail "could not send the close request"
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
  wait_until "$1" "the game to end after $2" game_ended
  GAME_STATUS=0
  wait "$GAME_PID" || GAME_STATUS=$?
  GAME_PID=""
}

game_ended() {
  ! game_running
}

# Plays on a while on level 1: walks right with $1 jumps a quarter of a second apart, up the
# steps and, most times, into the pit. Timed, not awaited: for play whose route is not checked.
play_a_while() {
  xdotool keydown Right
  for _ in $(seq "$1"); do
    press_key x
    sleep 0.25
  done
  xdotool keyup Right
}

# Level 1's steps right of the start: the top one, three tiles above the ground, is the pit's
# edge.
TILE=40
STEPS_TO_THE_PIT=3

# On level 1 in window $1, with the pondrel standing on the ground at y $2: walks right, up the
# steps and off the top one into the pit, until level 1 is no longer shown (the card after the
# fall). Each jump is pressed when the screen shows the pondrel standing below the top step, so
# the route waits on what the game shows, not on a rhythm of presses: however slow the machine,
# the pondrel lands on a step or against one and jumps again. Stopped early (a cloud over the
# sky's corner), it goes on from where the pondrel stands when called again.
fall_into_the_pit() {
  xdotool keydown Right
  holds_within 20 fell_on_the_way "$1" "$2" || true
  xdotool keyup Right
}

# One look at the route to the pit in window $1 (the ground at y $2): succeeds once level 1 is
# no longer shown; jumps while the pondrel stands below the top step. A look that finds no
# pondrel (behind a bush, or fallen out of sight) only waits for the next.
fell_on_the_way() {
  shows_level_1 || return 0
  screenshot "$1" route || return 1
  local pose y
  read -r pose _ y _ <<<"$(find_pondrel route)"
  echo "$(now_us) $pose $y" >>"$ARTIFACTS/route-poses.txt"
  [[ -n "$pose" && "$pose" != PONDREL_JUMP ]] && (( y > $2 - STEPS_TO_THE_PIT * TILE )) &&
    press_key x
  return 1
}

# On level 1 in window $1, from the start of an attempt: falls into the pit until the
# game-over card shows (screenshot "card"). The falls are awaited, not counted: the card after
# the last life is what is awaited.
fall_until_the_card() {
  wait_until 15 "the pondrel on the ground at the start of level 1" pondrel_at_start "$1" start
  local ground
  read -r _ _ ground _ <<<"$(find_pondrel start)"
  for _ in $(seq 8); do
    shows_render "$1" card gameover 2>/dev/null && return 0
    holds_within 10 in_level_1_or_card "$1" || continue
    shows_level_1 && fall_into_the_pit "$1" "$ground"
  done
  shows_render "$1" card gameover || fail "no game-over card after 8 tries at the pit (see start.png, route-poses.txt and card.png)"
}

in_level_1_or_card() {
  shows_level_1 || shows_render "$1" card gameover 2>/dev/null
}

# Whether window $1 shows the pondrel on the ground at the start of level 1, awake or not
# (screenshot $2): in the air it shows its jump picture.
pondrel_at_start() {
  screenshot "$1" "$2"
  local found pose x facing
  found=$(find_pondrel "$2")
  echo "$(now_us) $found" >>"$ARTIFACTS/$2-poses.txt"
  read -r pose x _ facing <<<"$found"
  [[ -n "$pose" && "$pose" != PONDREL_JUMP && "$x $facing" == "160 right" ]]
}

# Whether the pointer stands at ($1, $2) on the screen.
pointer_at() {
  [[ $(xdotool getmouselocation --shell | grep '^[XY]=' | paste -sd' ') == "X=$1 Y=$2" ]]
}

# Moves the pointer to the middle of the standing picture of the pondrel drawn at ($2, $3) in
# window $1 at the picture's own size (the box the poke tests), and waits until it is there.
point_at_pondrel() {
  local x=$(($2 + 20)) y=$(($3 + 20))
  xdotool mousemove --window "$1" "$x" "$y"
  eval "$(xdotool getwindowgeometry --shell "$1")"
  wait_until 2 "the pointer to reach the pondrel" pointer_at $((X + x)) $((Y + y))
}

# Whether window $1, saved as screenshot $2, shows the pondrel in pose $3.
shows_pose() {
  screenshot "$1" "$2" && [[ $(find_pondrel "$2" | cut -d' ' -f1) == "$3" ]]
}

# Waits until the pondrel, dropped at the start of an attempt, has landed and nothing on
# window $1 moves (screenshot $2).
wait_for_landing() {
  rm -f "$ARTIFACTS/$2.png"
  wait_until 10 "the pondrel to land and stand still" screen_settled "$1" "$2"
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
  render_expected "$shot" "$@" || return 1
  local part=""
  [[ -n "${CROP:-}" ]] && part="[$CROP]"
  local differing
  differing=$(calm compare -metric AE -fuzz 2% "$ARTIFACTS/$shot.png$part" "$ARTIFACTS/$shot-expected.bmp$part" null: 2>&1 | cut -d' ' -f1 || true)
  echo "$shot: $differing pixels differ from the rendering" >&2
  [[ "$differing" == 0 ]]
}

# Draws "$2 ..." with screen_render as $ARTIFACTS/$1-expected.bmp, unless that very drawing
# is there already: a wait compares many screenshots with one drawing.
render_expected() {
  local shot="$1"
  shift
  local wanted="$*" drawn="$ARTIFACTS/$shot-expected.what"
  local before=""
  [[ -f "$drawn" ]] && IFS= read -r before <"$drawn"
  [[ "$before" == "$wanted" ]] && return 0
  : "${SCREEN_RENDER:=$QUINDLE_BUILD/tests/e2e/screen_render}"
  calm "$SCREEN_RENDER" "$QUINDLE_BUILD/quindle.dat" "$ARTIFACTS/$shot-expected.bmp" "$@" || return 1
  echo "$wanted" >"$drawn"
}

# Whether the game's window (its id in $1; window_tool finds it again by title), saved as
# screenshot $2, shows the game's own drawing of "$3 ..." (as matches_render, CROP included:
# window_tool allows each channel the same 5 of 255 as ImageMagick's 2 % there), cheaply
# enough for a wait to catch a screen shown for a second and a half. The last count of
# differing pixels is kept as $2.diff.
shows_render() {
  local shot="$2"
  shift 2
  render_expected "$shot" "$@" || return 1
  window_tool matches "$TITLE" "$ARTIFACTS/$shot-expected.bmp" "$ARTIFACTS/$shot.png" \
    ${CROP:+"$CROP"} >"$ARTIFACTS/$shot.diff" || return 1
  local differing
  read -r differing _ <"$ARTIFACTS/$shot.diff"
  echo "$shot: $differing pixels differ from the rendering" >&2
}

# Waits up to $1 seconds, failing with $2, until window $3 shows the drawing of "$5 ..."; the
# last screenshot is kept as $4.
wait_for_render() {
  local limit="$1" description="$2"
  shift 2
  wait_until "$limit" "$description" shows_render "$@"
}

# Whether window $1, saved as screenshot $2, differs from the earlier screenshot $3.
screen_differs() {
  screenshot "$1" "$2" && (($(pixels_changed "$2" "$3") > 0))
}

# The colour the game's window shows at ($1, $2), as "r,g,b", read straight from the X
# server: cheap enough to poll where a screenshot is not.
window_pixel() {
  window_tool pixel "$TITLE" "$1" "$2" 2>/dev/null
}

# Level 1's sky, as the window shows it in its top-left corner during play.
LEVEL_1_SKY="166,235,255"

shows_level_1() {
  [[ $(window_pixel 5 5) == "$LEVEL_1_SKY" ]]
}

# Whether window $1 shows the same ground as at the last call (screenshots $2 and $2_before):
# nothing moves there any more. Only the strip below the clouds counts, as they drift every
# two seconds. Remove $2 before the first call.
screen_settled() {
  [[ -f "$ARTIFACTS/$2.png" ]] && mv "$ARTIFACTS/$2.png" "$ARTIFACTS/$2_before.png"
  screenshot "$1" "$2" && [[ -f "$ARTIFACTS/$2_before.png" ]] &&
    (($(calm compare -metric AE "$ARTIFACTS/$2_before.png[$GROUND_STRIP]" "$ARTIFACTS/$2.png[$GROUND_STRIP]" null: 2>&1 | cut -d' ' -f1 || true) == 0))
}

# The bottom of the window, where the pondrel walks and lands.
GROUND_STRIP=800x200+0+400

# Prints "NAME X Y FACING" for the pondrel's picture in screenshot $1 (see sprite_finder).
find_pondrel() {
  : "${SPRITE_FINDER:=$QUINDLE_BUILD/tests/e2e/sprite_finder}"
  calm "$SPRITE_FINDER" "$QUINDLE_BUILD/quindle.dat" "$ARTIFACTS/$1.bmp" | head -n 1
}

# Whether the program in the focus is the other one of `window_tool steal-focus`.
focus_taken() {
  [[ $(xdotool getwindowfocus getwindowname 2>/dev/null) == "another program" ]]
}

# Bytes of sound captured so far: unsigned 16-bit stereo at 44100 Hz.
CAPTURE_BYTES_PER_SECOND=176400

captured_bytes() {
  stat -c %s "$CAPTURE" 2>/dev/null || echo 0
}

capture_holds() {
  (($(captured_bytes) >= $1))
}

# Waits up to $2 seconds, failing with $3, until $1 more seconds of sound than now have been
# captured: what the game plays from now on fills them, long enough for tunes_heard to tell
# a tune that starts now (it matches whole seconds). The capture runs ahead of the wall clock.
wait_for_sound() {
  local wanted
  wanted=$(($(captured_bytes) + $1 * CAPTURE_BYTES_PER_SECOND))
  wait_until "$2" "$3" capture_holds "$wanted"
}

# Whether the last 50 ms captured hold sound: the game plays its tune, not silence.
capture_sounding() {
  local tail_bytes=$((CAPTURE_BYTES_PER_SECOND / 20))
  (($(captured_bytes) >= tail_bytes)) || return 1
  tail -c "$tail_bytes" "$CAPTURE" | od -An -v -tu2 -w2 |
    awk '{ d = $1 - 32768; sum += d * d; n++ } END { exit !(n > 0 && sqrt(sum / n) >= 30) }'
}

# Where the pause box stands on the screen, for CROP.
PAUSE_BOX=423x83+189+259

# Waits up to $2 seconds, failing with $3, until window $1 shows the pause box; the last
# screenshot is kept as $4 (paused when not given).
wait_for_pause_box() {
  CROP=$PAUSE_BOX wait_for_render "$2" "$3" "$1" "${4:-paused}" pause
}

# Whether window $1, saved as screenshot $2, shows no pause box.
shows_no_pause_box() {
  screenshot "$1" "$2" && ! CROP=$PAUSE_BOX matches_render "$2" pause 2>/dev/null
}

# The screens that a player reaches from the start, each waited for in window $1. The title,
# with its tune under way.
reach_title() {
  wait_for_render 20 "the title screen" "$1" title title
  # Starting the title tune keeps the game busy for a moment; a key pressed then can go unseen.
  wait_for_sound 1 10 "a second of the title tune"
}

# From the title: Enter, and the prompt flashing.
reach_flash() {
  press_key Return
  wait_until 5 "the prompt to flash after Enter" screen_differs "$1" flash title
}

# From the title: Enter, through the flash, to the first intro card of a run of three lives.
reach_intro() {
  # Drawn before Enter: on a busy machine the drawing could outlast the card.
  render_expected intro intro 3 0
  press_key Return
  wait_for_render 10 "the first intro card with x 3" "$1" intro intro 3 0
}

# From the title: Enter, through the flash and the intro card, into play on level 1.
reach_play() {
  press_key Return
  wait_until 10 "level 1's sky" shows_level_1
}

# From the title: into play, then Enter for the pause box.
reach_pause() {
  reach_play "$1"
  press_key Return
  wait_for_pause_box "$1" 5 "the pause box"
}

# From the title: another program takes the focus for $2 seconds (10 if not given); its
# process id is left in STEALER.
reach_focus_away() {
  "$WINDOW_TOOL" steal-focus "${2:-10}" &
  STEALER=$!
  wait_until 5 "another program to take the focus" focus_taken
}

# The tunes heard in the capture, in order, one line per change: each second matched
# cleanly (score above 0.9) to one of the game's tunes, or silent.
tunes_heard() {
  : "${TUNE_FINDER:=$QUINDLE_BUILD/tests/e2e/tune_finder}"
  calm "$TUNE_FINDER" "$QUINDLE_BUILD/quindle.dat" "$CAPTURE" >"$ARTIFACTS/tunes.txt"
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

# Whether the game has printed a line on stderr that is $1, or with `matching`, that matches
# the extended regular expression $1. Read by bash itself: it is polled.
stderr_has_line() {
  local lines line
  [[ -f "$ARTIFACTS/stderr" ]] || return 1
  mapfile -t lines <"$ARTIFACTS/stderr"
  for line in ${lines[@]+"${lines[@]}"}; do
    if [[ ${2:-} == matching ]]; then
      [[ $line =~ $1 ]] && return 0
    else
      [[ $line == "$1" ]] && return 0
    fi
  done
  return 1
}

# Whether the line $1 is on stderr, or the game has ended without it.
stderr_line_or_ended() {
  stderr_has_line "$1" || ! game_running
}

# Waits up to $2 seconds for the game to print the line $1 on stderr.
wait_for_stderr_line() {
  holds_within "$2" stderr_line_or_ended "$1" || true
  stderr_has_line "$1"
}

# Waits up to $2 seconds for a line of the game's stderr that matches the extended regular
# expression $1.
stderr_line_within() {
  holds_within "$2" stderr_has_line "$1" matching ||
    fail "no line matching '$1' on stderr within $2 s: $(cat "$ARTIFACTS/stderr")"
}

# Fails unless the game ended with status $1 and its stderr is exactly the line $2.
expect_ending() {
  [[ "$GAME_STATUS" == "$1" ]] || fail "the game ended with status $GAME_STATUS, not $1: $(cat "$ARTIFACTS/stderr")"
  [[ "$(cat "$ARTIFACTS/stderr")" == "$2" ]] || fail "stderr was not just '$2': $(cat "$ARTIFACTS/stderr")"
}

# Starts the game and waits until level 1 is being played (the sky's first colour in the
# window's corner); prints the window's id.
start_level_1() {
  start_game
  local window
  window=$(wait_for_window)
  focus_window "$window"
  wait_for_render 10 "the title screen" "$window" title_reached title
  press_key Return
  wait_until 10 "level 1's sky" shows_level_1
  echo "$window"
}

# Starts the game from folder $1 with the command line that follows, and no GAME_OPTIONS.
start_game_with() {
  local GAME_OPTIONS=()
  start_game "$@"
}
