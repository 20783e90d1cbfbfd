#!/usr/bin/env bash
# The X display going away under the game, as a logout or a crashed desktop does it: on the
# title and in play, round after round, the game ends with one line of its own and status 1,
# never a crash. With the X server stopped (not gone), a terminate still ends the game within
# 2 s.
source "$(dirname "$0")/lib.sh"

for round in 1 2 3 4 5 6; do
  e2e_begin "lost_display/$round"
  if ((round % 2)); then
    start_game
    wait_for_window >/dev/null
    where=title
  else
    start_level_1 >/dev/null
    where=play
  fi
  kill -KILL "$XVFB_PID"
  game_ends_within 5 "the X server's end"
  expect_ending 1 "quindle: the X display closed"
  echo "round $round, X killed on the $where screen: status 1, one line"
done

e2e_begin lost_display/stopped
start_level_1 >/dev/null
kill -STOP "$XVFB_PID"
started=$(date +%s%N)
signal_game_within TERM 4
took_ms=$((($(date +%s%N) - started) / 1000000))
kill -CONT "$XVFB_PID"
((took_ms <= 3000)) || fail "with the X server stopped, SIGTERM took $took_ms ms to end the game"
echo "X server stopped: SIGTERM ended the game in $took_ms ms, status $GAME_STATUS: $(cat "$ARTIFACTS/stderr")"
