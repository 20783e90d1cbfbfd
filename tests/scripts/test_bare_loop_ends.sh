#!/usr/bin/env bash
# The measuring scripts' yardstick, bench/idle/bare_loop, ends cleanly (status 0, within a
# second) on the interrupt and the terminate they end it with, once its window is up.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
source "$2/silent-display.sh"

window_up() {
  for _ in $(seq 200); do
    xdotool search --name '^BARE$' >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  return 1
}

# Whether process $1 ends within a second.
ends_within_a_second() {
  for _ in $(seq 20); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.05
  done
  return 1
}

failures=0
for signal in INT TERM; do
  "$build/bench/idle/bare_loop" 2>/dev/null &
  pid=$!
  window_up || { echo "FAIL: the bare program showed no window"; exit 1; }
  kill -"$signal" "$pid"
  status=running
  if ends_within_a_second "$pid"; then
    status=0
    wait "$pid" || status=$?
  fi
  if [[ "$status" != 0 ]]; then
    echo "FAIL: SIG$signal: status $status"
    failures=$((failures + 1))
    kill -KILL "$pid" 2>/dev/null || true
  fi
done
((failures == 0)) && echo "the bare program ends with status 0 on SIGINT and SIGTERM"
exit $((failures > 0))
