#!/usr/bin/env bash
# Measures whether a recorded game plays back screen for screen when the machine is loaded
# while recording or while playing back: busy loops (BUSY of them, 8 when not given) run beside
# the game during the phase named by $1 ("record", "play" or "none").
#   QUINDLE_BUILD=build bench/record/under_load.sh record
# Prints how many looks at the clock found more than one tick (frames caught up), the largest,
# the playback's status and stderr, and both phases' durations.
source "$(dirname "$0")/../../tests/e2e/lib.sh"
loaded_phase="${1:-none}"
e2e_begin "record_under_load_$loaded_phase"
recording="$ARTIFACTS/run.journey"
BUSY_PIDS=()

load_on() {
  [[ "$1" == "$loaded_phase" ]] || return 0
  for _ in $(seq "${BUSY:-8}"); do
    (while :; do :; done) &
    BUSY_PIDS+=($!)
  done
}

load_off() {
  for pid in "${BUSY_PIDS[@]}"; do kill "$pid"; done
  BUSY_PIDS=()
}
trap 'load_off; e2e_cleanup' EXIT

began=$(now_us)
start_game "$QUINDLE_BUILD" --record "$recording"
window=$(wait_for_window)
focus_window "$window"
reach_title "$window"
load_on record
reach_play "$window"
xdotool keydown Right
for _ in $(seq 16); do press_key x; press_key z; done
xdotool keyup Right
hold_key Left 2
close_game_within 5
load_off
recorded_us=$(($(now_us) - began))
[[ "$GAME_STATUS" == 0 ]] || fail "recording ended with $GAME_STATUS: $(cat "$ARTIFACTS/stderr")"

began=$(now_us)
load_on play
start_game "$QUINDLE_BUILD" --play "$recording"
game_ends_within 120 "the end of the recording"
load_off
played_us=$(($(now_us) - began))

# The fixed delays find 6 ticks (a flash of the title's prompt) or more; fewer than 6 but more
# than one is a wait that found frames to catch up.
awk -v status="$GAME_STATUS" -v rec="$recorded_us" -v play="$played_us" '
  $1 == "look" { looks += $2; if ($3 > 1 && $3 < 6) { caught += $2; extra += $2 * ($3 - 1) } if ($3 > most) most = $3 }
  $1 == "read" { reads += $2 }
  END { printf "reads %d, looks %d, waits that caught up frames %d (%d frames), most ticks at one look %d; playback status %s; recording %.1f s, playback %.1f s\n", reads, looks, caught, extra, most, status, rec / 1e6, play / 1e6 }' "$recording"
echo "playback stderr: $(cat "$ARTIFACTS/stderr")"
