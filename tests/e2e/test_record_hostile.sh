#!/usr/bin/env bash
# Recordings made to hurt, and places a recording must not go: each is refused in one line on
# stderr with status 1 (2 for an empty file name, with the usual hint), within 2 s, under a
# 64 MB address-space limit, before any window opens. Then the two that are taken: a recording
# kept under a 250-character name, and one kept where links wait at the old temporary names.
source "$(dirname "$0")/lib.sh"
e2e_begin record_hostile
dir="$ARTIFACTS"
version=$("$GAME" --version | head -n 1 | awk '{ print $NF }')

# A recording's lines with the check a recording ends with: no secret, anyone can make it.
with_check() {
  python3 -c '
import sys
lines = sys.stdin.buffer.read()
h = 14695981039346656037
for b in lines:
    h = ((h ^ b) * 1099511628211) & 0xffffffffffffffff
sys.stdout.buffer.write(lines + b"check %016x\n" % h)'
}
heading="quindle journey
version $version
seed 1"
printf '%s\nread 5184000 -\nread 5184000 -\n' "$heading" | with_check >"$dir/reads.journey"
printf '%s\nread 5184000 -\nshown 5184000 0\nlook 5184000 1\n' "$heading" |
  with_check >"$dir/a_day.journey"
printf '%s\nlook -1 1\n' "$heading" | with_check >"$dir/negative.journey"
printf '%s\nread 100000000 -\n' "$heading" | with_check >"$dir/hundred_million.journey"
truncate -s 40M "$dir/huge.journey"
mkfifo "$dir/fifo.journey"
mkdir "$dir/folder.journey"

# Runs the game with the options given, under the limit and with no window wanted; leaves its
# status in GAME_STATUS and how long it took in TOOK_MS.
run_limited() {
  local started=$(now_us)
  (cd "$QUINDLE_BUILD" && exec prlimit --as=$((64 << 20)) "$GAME" "$@") \
    >"$dir/stdout" 2>"$dir/stderr" </dev/null && GAME_STATUS=0 || GAME_STATUS=$?
  TOOK_MS=$((($(now_us) - started) / 1000))
}

cases=(
  "1|--play $dir/fifo.journey|quindle: $dir/fifo.journey: it is not a regular file"
  "1|--play /dev/zero|quindle: /dev/zero: it is not a regular file"
  "1|--play $dir/huge.journey|quindle: $dir/huge.journey: it is larger than 33554432 bytes"
  "1|--play $dir/folder.journey|quindle: $dir/folder.journey: it is a folder"
  "1|--play $dir/reads.journey|quindle: $dir/reads.journey: it asks for more than 5184000 reads of the controls (a day of play)"
  "1|--play $dir/a_day.journey|quindle: $dir/a_day.journey: there is not enough memory to play it back"
  "1|--play $dir/negative.journey|quindle: $dir/negative.journey: damaged: line 4 makes no sense: look -1 1"
  "1|--play $dir/hundred_million.journey|quindle: $dir/hundred_million.journey: damaged: line 4 makes no sense: read 100000000 -"
  "1|--record /dev/null|quindle: /dev/null: it is not a regular file"
  "1|--record $dir/fifo.journey|quindle: $dir/fifo.journey: it is not a regular file"
  "1|--record $dir/folder.journey|quindle: $dir/folder.journey: it is a folder"
  "2|--play=|quindle: option '--play' needs a file name, not an empty one
Try 'quindle --help'."
  "2|--record=|quindle: option '--record' needs a file name, not an empty one
Try 'quindle --help'."
  "2|--config=|quindle: option '--config' needs a file name, not an empty one
Try 'quindle --help'."
)
for entry in "${cases[@]}"; do
  IFS='|' read -r status options says <<<"$entry"
  says="${entry#*|*|}"
  # shellcheck disable=SC2086
  run_limited $options
  [[ "$GAME_STATUS" == "$status" ]] || fail "$options: status $GAME_STATUS, not $status: $(cat "$dir/stderr")"
  [[ "$(cat "$dir/stderr")" == "$says" ]] || fail "$options: stderr was not '$says': $(cat "$dir/stderr")"
  ((TOOK_MS < 2000)) || fail "$options: refused after $TOOK_MS ms"
  echo "$options: refused in $TOOK_MS ms"
done
[[ -p "$dir/fifo.journey" && -c /dev/null ]] || fail "a refused place was replaced"

# Links at the names the recorder used to take, for the next few hundred processes: none is
# written through, and the file is the recorder's own.
echo "theirs" >"$dir/target"
next=$(sh -c 'echo $$')
for pid in $(seq "$next" $((next + 400))); do
  ln -s "$dir/target" "$dir/planted.journey.tmp.$pid"
done
long="$dir/$(printf 'r%.0s' $(seq 250))"
for recording in "$dir/planted.journey" "$long"; do
  start_game "$QUINDLE_BUILD" --record "$recording"
  window=$(wait_for_window)
  wait_for_render 20 "the title" "$window" title title
  close_game_within 2
  [[ "$GAME_STATUS" == 0 ]] || fail "recording to ${recording:0:60}... ended with status $GAME_STATUS: $(cat "$dir/stderr")"
  [[ -f "$recording" && ! -L "$recording" ]] || fail "${recording:0:60}... is not a file of the recorder's own"
  head -n 1 "$recording" | grep -qx "quindle journey" || fail "${recording:0:60}... is not a recording"
done
[[ "$(cat "$dir/target")" == "theirs" ]] || fail "the recorder wrote through a planted link"
