#!/usr/bin/env bash
# A sound device whose writes block (here a pipe nobody reads) stops Allegro's background
# thread, which serves the window, the keys and the sound: the game says so on stderr, and an
# interrupt, a terminate or a hang-up still ends it within 2 s, though Allegro's own shutdown
# waits for that thread for ever.
source "$(dirname "$0")/lib.sh"
e2e_begin blocked_sound

fifo="$ARTIFACTS/sound.fifo"
mkfifo "$fifo"
cat >"$ARTIFACTS/asound.conf" <<CONF
pcm.!default { type file; slave.pcm "null"; file "$fifo"; format "raw" }
CONF
# Held open for reading and never read: once the pipe is full every write blocks.
exec 5<>"$fifo"

for signal in TERM INT HUP; do
  start_game
  stderr_line_within "background thread has been stuck|clock has stopped" 10
  started=$(date +%s%N)
  signal_game_within $signal 4
  took_ms=$((($(date +%s%N) - started) / 1000000))
  ((took_ms <= 3000)) || fail "SIG$signal with the sound device blocked took $took_ms ms"
  cp "$ARTIFACTS/stderr" "$ARTIFACTS/stderr-$signal"
  echo "SIG$signal with the sound device blocked: ended in $took_ms ms, status $GAME_STATUS"
done
