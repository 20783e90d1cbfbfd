#!/usr/bin/env bash
# A recorder killed outright leaves the file it was to replace as it was (and its temporary file
# beside it, which the next recorder of that file clears away); a damaged recording is refused
# in one line with status 1 before any window opens.
source "$(dirname "$0")/lib.sh"
e2e_begin record_kept_safe
recording="$ARTIFACTS/run.journey"
echo "an earlier recording" >"$recording"

start_game "$QUINDLE_BUILD" --record "$recording"
killed_pid=$GAME_PID
window=$(wait_for_window)
wait_for_render 20 "the title" "$window" title title
signal_game_within KILL 5
[[ "$(cat "$recording")" == "an earlier recording" ]] || fail "the killed recorder changed $recording"
left=("$recording.tmp.$killed_pid".*)
[[ -f "${left[0]}" ]] || fail "no temporary file $recording.tmp.$killed_pid.*"

start_game "$QUINDLE_BUILD" --record "$recording"
window=$(wait_for_window)
wait_for_render 20 "the title" "$window" title title
close_game_within 2
[[ "$GAME_STATUS" == 0 ]] || fail "the second recorder ended with status $GAME_STATUS: $(cat "$ARTIFACTS/stderr")"
[[ ! -e "${left[0]}" ]] || fail "the killed recorder's temporary file was not cleared"
head -n 1 "$recording" | grep -qx "quindle journey" || fail "$recording is not the new recording"

# Cut short: no display at all, so a window could not even be tried.
head -c 200 "$recording" >"$ARTIFACTS/cut.journey"
(cd "$QUINDLE_BUILD" && DISPLAY= exec "$GAME" --play "$ARTIFACTS/cut.journey") \
  >"$ARTIFACTS/stdout" 2>"$ARTIFACTS/stderr" && GAME_STATUS=0 || GAME_STATUS=$?
expect_ending 1 "quindle: $ARTIFACTS/cut.journey: cut short: it does not end with its check line"
