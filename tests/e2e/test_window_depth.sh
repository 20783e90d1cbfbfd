#!/usr/bin/env bash
# On an 8-bit display the game's colours cannot be shown (the title's grey came out teal): it
# says so in one line and ends with status 1 before a window opens.
source "$(dirname "$0")/lib.sh"
E2E_SCREEN=800x600x8
e2e_begin window_depth

start_game
game_ends_within 10 "the start on an 8-bit display"
[[ $GAME_STATUS == 1 ]] || fail "the game on an 8-bit display ended with status $GAME_STATUS, not 1"
expected="quindle: the display's colour depth of 8 bits is not supported: the game needs 15 or more"
[[ $(cat "$ARTIFACTS/stderr") == "$expected" ]] || fail "stderr is not the one line: $(cat "$ARTIFACTS/stderr")"
echo "an 8-bit display: refused in one line, status 1"
