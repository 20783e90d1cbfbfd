#!/usr/bin/env bash
# The waits the other scripts stand on: wait_until returns as soon as its condition holds, and
# otherwise fails once its time limit has passed (not before), naming what it waited for and
# where the artifacts are.
source "$(dirname "$0")/lib.sh"
ARTIFACTS="$QUINDLE_BUILD/e2e-artifacts/lib_waits"
rm -rf "$ARTIFACTS" && mkdir -p "$ARTIFACTS"

flag="$ARTIFACTS/flag"
(sleep 0.3 && touch "$flag") &
started=$(now_us)
wait_until 5 "the flag" test -e "$flag"
took=$(($(now_us) - started))
((took >= 300000 && took < 1500000)) || fail "a condition true after 0.3 s was seen after $took us"

started=$(now_us)
status=0
message=$( (wait_until 0.5 "a flag that never comes" test -e "$ARTIFACTS/never") 2>&1) || status=$?
took=$(($(now_us) - started))
[[ $status == 1 ]] || fail "an unmet wait ended with status $status"
((took >= 500000 && took < 2000000)) || fail "a wait of 0.5 s gave up after $took us"
[[ "$message" == *"a flag that never comes"* && "$message" == *"$ARTIFACTS"* ]] ||
  fail "an unmet wait said: $message"
echo "wait_until returns once its condition holds, gives up on time and says why"

# A game started anew shows none of the last game's lines, even before its shell has opened
# its output files: a wait for a line must not find an old one.
echo "a line of the last game" >"$ARTIFACTS/stderr"
GAME=$(command -v sleep) start_game "$ARTIFACTS" 0.2
! stderr_has_line "a line of the last game" || fail "a game just started showed the last game's line"
wait "$GAME_PID"
echo "a game just started shows no line of the last one"

# An analysis yields to the game while it plays in real time, and to nothing once it has ended:
# niced then, it would wait behind every other test's games.
GAME=$(command -v sleep) start_game "$ARTIFACTS" 5
[[ $(calm nice) == 10 ]] || fail "an analysis beside a running game ran at niceness $(calm nice)"
kill "$GAME_PID" && wait "$GAME_PID" 2>/dev/null || true
[[ $(calm nice) == 0 ]] || fail "an analysis after the game ran at niceness $(calm nice)"
GAME_PID=""
[[ $(calm nice) == 0 ]] || fail "an analysis with no game ran at niceness $(calm nice)"
echo "an analysis is niced while the game plays, and only then"
