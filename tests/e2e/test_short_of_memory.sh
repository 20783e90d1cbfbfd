#!/usr/bin/env bash
# Under a 64 MB address-space limit the level tune cannot have its memory: the game says so in
# one line, plays on silent into level 1, and still ends cleanly on the close request.
source "$(dirname "$0")/lib.sh"
e2e_begin short_of_memory
LIMIT=$((64 << 20))
LINE="quindle: not enough memory for a tune; it plays silent"

(cd "$QUINDLE_BUILD" && exec prlimit --as=$LIMIT "$GAME") >"$ARTIFACTS/stdout" 2>"$ARTIFACTS/stderr" &
GAME_PID=$!
window=$(wait_for_window)
focus_window "$window"
press_key Return
wait_for_stderr_line "$LINE" 20 || fail "no word of the tune's memory: $(cat "$ARTIFACTS/stderr")"
play_a_while 4   # play on a while with the level tune silent
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended: $(cat "$ARTIFACTS/stderr")"
close_game_within 3
[[ "$GAME_STATUS" == 0 ]] || fail "the game ended with status $GAME_STATUS"
[[ "$(cat "$ARTIFACTS/stderr")" == "$LINE" ]] || fail "expected that one line on stderr, got: $(cat "$ARTIFACTS/stderr")"
echo "under a 64 MB limit: one line, played on, closed with status 0"
