#!/usr/bin/env bash
# What a player hears in a minute of level 1, metered on the sound device's capture with
# ffmpeg's EBU R 128 meter: the integrated loudness at -18 LUFS give or take 1, and no clipping.
source "$(dirname "$0")/lib.sh"
e2e_begin level_loudness

start_game
window=$(wait_for_window)
focus_window "$window"
reach_title "$window"
reach_play "$window"
wait_for_sound 62 120 "a minute of level 1's tune"
close_game_within 2
[[ "$GAME_STATUS" == 0 ]] || fail "the game ended with status $GAME_STATUS"

# The second at which the level tune begins in the capture.
tunes_heard >/dev/null
start=$(awk '$2 == "MUS_STAGE1" && $3 > 0.9 { print $1; exit }' "$ARTIFACTS/tunes.txt")
[[ -n "$start" ]] || fail "level 1's tune is not heard in the capture"
sox -t raw -r 44100 -e unsigned-integer -b 16 -c 2 -L "$CAPTURE" "$ARTIFACTS/sound.wav"
ffmpeg -nostdin -hide_banner -nostats -ss "$start" -t 60 -i "$ARTIFACTS/sound.wav" \
  -af ebur128=peak=true -f null - 2>"$ARTIFACTS/ebur128.txt"
summary=$(sed -n '/Summary:/,$p' "$ARTIFACTS/ebur128.txt")
lufs=$(awk '$1 == "I:" { print $2 }' <<<"$summary")
peak=$(awk '$1 == "Peak:" { print $2 }' <<<"$summary")
[[ -n "$lufs" && -n "$peak" ]] || fail "ffmpeg gave no loudness; see $ARTIFACTS/ebur128.txt"
echo "a minute of level 1 from second $start: $lufs LUFS, true peak $peak dBTP"
awk -v l="$lufs" 'BEGIN { exit !(l >= -19 && l <= -17) }' ||
  fail "a minute of level 1 plays at $lufs LUFS, not -18 +- 1"
awk -v p="$peak" 'BEGIN { exit !(p <= -1) }' || fail "level 1 peaks at $peak dBTP, over -1"
