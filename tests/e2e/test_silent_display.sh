#!/usr/bin/env bash
# An X display that accepts the game's connection and never answers (a stale socket, a hung
# server): the game gives up after 5 s with one line and status 1, and a terminate or an
# interrupt ends it at once (within its 2 s shutdown bound) while it waits.
source "$(dirname "$0")/lib.sh"
e2e_begin silent_display

for number in $(seq 150 199); do
  [[ -e /tmp/.X11-unix/X$number || -e /tmp/.X$number-lock ]] || break
done
socket=/tmp/.X11-unix/X$number
accepted="$ARTIFACTS/accepted"
mkdir -p /tmp/.X11-unix
python3 - "$socket" "$accepted" <<'PY' &
import socket, sys
listener = socket.socket(socket.AF_UNIX)
listener.bind(sys.argv[1])
listener.listen(8)
held = []
while True:
    connection, _ = listener.accept()
    held.append(connection)
    with open(sys.argv[2], "a") as log:
        log.write("accepted\n")
PY
LISTENER_PID=$!
trap 'kill $LISTENER_PID 2>/dev/null; rm -f "$socket"; e2e_cleanup' EXIT
for _ in $(seq 100); do
  [[ -S "$socket" ]] && break
  sleep 0.05
done
[[ -S "$socket" ]] || fail "the silent display did not start"
export DISPLAY=:$number

# Waits until the listener has taken its $1th connection.
connections_reach() {
  for _ in $(seq 200); do
    [[ -f "$accepted" && $(wc -l <"$accepted") -ge $1 ]] && return 0
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before it connected: $(cat "$ARTIFACTS/stderr")"
    sleep 0.05
  done
  fail "the game did not connect to the display"
}

start_game
connections_reach 1
started=$(date +%s%N)
game_ends_within 10 "start-up against a display that never answers"
took_ms=$((($(date +%s%N) - started) / 1000000))
expect_ending 1 "quindle: the X display :$number did not answer within 5 s"
((took_ms >= 4500 && took_ms <= 6500)) || fail "it gave up after $took_ms ms, not 5 s"
echo "no answer: gave up after $took_ms ms with status 1"

connections=1
for signal in TERM INT; do
  start_game
  connections=$((connections + 1))
  connections_reach $connections
  started=$(date +%s%N)
  signal_game_within $signal 4
  took_ms=$((($(date +%s%N) - started) / 1000000))
  ((took_ms <= 3000)) || fail "SIG$signal while waiting for the display took $took_ms ms"
  [[ "$GAME_STATUS" == 1 ]] || fail "SIG$signal while waiting for the display: status $GAME_STATUS"
  echo "SIG$signal while waiting for the display: ended in $took_ms ms: $(cat "$ARTIFACTS/stderr")"
done
