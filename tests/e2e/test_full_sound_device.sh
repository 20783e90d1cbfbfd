#!/usr/bin/env bash
# A sound device that refuses every write (ALSA's file device into /dev/full): the game says
# so in one line instead of Allegro's line at every write, plays on silent through the title
# and into level 1, and still ends cleanly on the close request.
source "$(dirname "$0")/lib.sh"
e2e_begin full_sound_device
LINE="quindle: the sound device failed (Input/output error); playing silent"

printf 'pcm.!default { type file; slave.pcm "null"; file "/dev/full"; format "raw" }\n' >"$ARTIFACTS/full.conf"
ALSA_CONFIG_PATH="/usr/share/alsa/alsa.conf:$ARTIFACTS/full.conf" start_game
window=$(wait_for_window)
focus_window "$window"
wait_for_stderr_line "$LINE" 10 || fail "no word of the failed device: $(cat "$ARTIFACTS/stderr")"
press_key Return
play_a_while 4   # effects and the level tune, all meeting the dropped device
close_game_within 3
[[ "$GAME_STATUS" == 0 ]] || fail "the game ended with status $GAME_STATUS"
[[ "$(cat "$ARTIFACTS/stderr")" == "$LINE" ]] || fail "expected that one line on stderr, got $(wc -l <"$ARTIFACTS/stderr") lines: $(sort "$ARTIFACTS/stderr" | uniq -c)"
echo "with a full device: one line, played on, closed with status 0"
