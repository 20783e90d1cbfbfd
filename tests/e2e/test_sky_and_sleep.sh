#!/usr/bin/env bash
# Level 1's sky in a real window: the sun and the clouds where their parallax puts them. Then
# the pondrel left alone: drowsy after 5 s, asleep after 10 s, snoring; a real mouse click on
# it wakes it to drowsy, and the sound device hears the snore and the poke.
source "$(dirname "$0")/lib.sh"
e2e_begin sky_and_sleep
: "${SPRITE_FINDER:=$QUINDLE_BUILD/tests/e2e/sprite_finder}"
: "${SOUND_FINDER:=$QUINDLE_BUILD/tests/e2e/sound_finder}"
DATA="$QUINDLE_BUILD/quindle.dat"
SOUNDS="$QUINDLE_BUILD/assets/sounds"

# Fails unless screenshot $1 shows scenery picture $2, $5 times its size, best at ($3, $4),
# with at least $6 percent of its pixels on the screen showing (tiles may cover the rest).
expect_scenery_at() {
  local found
  found=$("$SPRITE_FINDER" "$DATA" "$ARTIFACTS/$1.bmp" near "$2" "$3" "$4" "$5")
  read -r fx fy matched shown <<<"$found"
  [[ "$fx $fy" == "$3 $4" ]] || fail "$2 (x$5) should be at $3, $4; the best match is '$found'"
  (( matched * 100 >= shown * $6 )) || fail "$2 at $3, $4 matches only $matched of $shown pixels"
}

# Seconds since the attempt began, with two decimals.
since_start() {
  awk -v now="$(date +%s.%N)" -v start="$STARTED" 'BEGIN { printf "%.2f", now - start }'
}

# Waits until $1 seconds have passed since the attempt began: the poses are tested on the
# game's clock.
sleep_until_second() {
  local left
  left=$(awk -v until="$1" -v now="$(since_start)" 'BEGIN { d = until - now; print (d > 0 ? d : 0) }')
  sleep "$left"
}

pose_at() {
  sleep_until_second "$1"
  screenshot "$window" "$2"
  read -r pose px py facing <<<"$(find_pondrel "$2")"
  echo "at $(since_start) s: $pose" >>"$ARTIFACTS/poses.txt"
}

start_game
window=$(wait_for_window)
focus_window "$window"
reach_title "$window"
reach_play "$window"
STARTED=$(date +%s.%N)

# The camera is at 0 on level 1's start. The clouds drift one step every 2 s; in the first
# second `cloudtimer` is 0 or 1, which puts near cloud 1 at 419 or 418 and the rest unmoved.
pose_at 0.6 sky
[[ "$pose $facing" == "PONDREL_RIGHT right" ]] || fail "expected the pondrel standing at the start; saw '$pose $facing'"
expect_scenery_at sky SUN 599 100 1 70
expect_scenery_at sky CLOUD 719 180 1 95
expect_scenery_at sky CLOUD 239 150 1 70
near_x=$("$SPRITE_FINDER" "$DATA" "$ARTIFACTS/sky.bmp" near CLOUD 419 250 2 | cut -d' ' -f1)
[[ "$near_x" == 419 || "$near_x" == 418 ]] || fail "near cloud 1 should be at x 419 (or 418 a drift step later); it is at $near_x"
expect_scenery_at sky CLOUD "$near_x" 250 2 95

pose_at 4.3 awake
[[ "$pose" == PONDREL_RIGHT ]] || fail "still awake before 5 s; saw '$pose'"
pose_at 5.8 drowsy
[[ "$pose" == PONDREL_DUCK ]] || fail "drowsy after 5 s; saw '$pose'"
pose_at 9.3 still_drowsy
[[ "$pose" == PONDREL_DUCK ]] || fail "still drowsy before 10 s; saw '$pose'"
pose_at 10.8 asleep
[[ "$pose" == PONDREL_SLEEP ]] || fail "asleep after 10 s; saw '$pose'"

# Asleep by 10 s, the first snore comes at a multiple of 3 s of the clock, 3 s at most later.
sleep_until_second 14
screenshot "$window" before_click
read -r pose px py facing <<<"$(find_pondrel before_click)"
[[ "$pose" == PONDREL_SLEEP ]] || fail "expected the pondrel still asleep before the click; saw '$pose'"
# A real click in the middle of the standing picture (the box the poke tests), held a moment
# so that a frame sees the button down.
point_at_pondrel "$window" "$px" "$py"
xdotool mousedown 1
sleep 0.2
xdotool mouseup 1
wait_until 2 "a click to wake the sleeper to drowsy (see poked.png)" shows_pose "$window" poked PONDREL_DUCK

close_game_within 2
[[ "$GAME_STATUS" == 0 ]] || fail "the game ended with status $GAME_STATUS"

# The capture is unsigned 16-bit stereo at 44100 Hz; compare it at 11025 Hz, mono. It runs
# ahead of the wall clock, so what counts is that the effects are in it, not when. The snore
# plays at a fifth of full volume, under whatever tune plays: each effect heard must correlate
# clearly, and clearly better than effects this test never causes.
RATE=11025
sox -t raw -r 44100 -e unsigned-integer -b 16 -c 2 -L "$CAPTURE" -t raw -e signed-integer -b 16 -c 1 "$ARTIFACTS/capture.s16" rate "$RATE"
correlation() {
  sox "$SOUNDS/$1.wav" -t raw -e signed-integer -b 16 -c 1 "$ARTIFACTS/$1.s16" rate "$RATE"
  "$SOUND_FINDER" "$ARTIFACTS/capture.s16" "$ARTIFACTS/$1.s16" "$RATE" | tee "$ARTIFACTS/$1.found" | cut -d' ' -f1
}
never_played=0
for effect in oneup checkpoint; do
  score=$(correlation "$effect")
  echo "$effect (never played): $score" >>"$ARTIFACTS/sounds.txt"
  never_played=$(awk -v a="$score" -v b="$never_played" 'BEGIN { print (a > b ? a : b) }')
done
for effect in snore poke; do
  score=$(correlation "$effect")
  echo "$effect: $score at $(cut -d' ' -f2 "$ARTIFACTS/$effect.found") s" >>"$ARTIFACTS/sounds.txt"
  awk -v s="$score" -v n="$never_played" 'BEGIN { exit !(s >= 0.3 && s >= 1.5 * n) }' ||
    fail "the $effect is not heard: correlation $score, $never_played for effects never played"
done
snore_at=$(cut -d' ' -f2 "$ARTIFACTS/snore.found")
poke_at=$(cut -d' ' -f2 "$ARTIFACTS/poke.found")
awk -v s="$snore_at" -v p="$poke_at" 'BEGIN { exit !(s < p) }' || fail "the poke ($poke_at s) should come after a snore ($snore_at s)"
echo "sun and clouds in place; drowsy, asleep and poked awake on time; $(tr '\n' ';' <"$ARTIFACTS/sounds.txt")"
