#!/usr/bin/env bash
# The memory the game shares with the X server for its window is private to the player and
# goes away with the game, even when the game is killed outright.
source "$(dirname "$0")/lib.sh"
e2e_begin window_memory

# The game's segments as "shmid perms" (perms in octal, as the kernel lists them).
segments_of_game() {
  awk -v pid="$1" 'NR > 1 && $5 == pid { print $2, $3 }' /proc/sysvipc/shm
}

start_game
wait_for_window >/dev/null
pid=$GAME_PID
segments_of_game "$pid" >"$ARTIFACTS/segments"
[[ -s "$ARTIFACTS/segments" ]] || fail "the game shares no memory with the X server: nothing to check"
while read -r id perms; do
  ((8#$perms & 8#077)) && fail "segment $id is open to other users (mode $perms)"
done <"$ARTIFACTS/segments"
echo "while the game runs: $(tr '\n' ' ' <"$ARTIFACTS/segments")"

kill -KILL "$pid"
game_ends_within 3 "SIGKILL"
for _ in $(seq 100); do
  [[ -z "$(segments_of_game "$pid")" ]] && break
  sleep 0.05
done
left=$(segments_of_game "$pid")
[[ -z "$left" ]] || fail "segments left after the game was killed: $left"
echo "after kill -9: no segment left"
