#!/usr/bin/env bash
# A start-up that cannot have what it needs says so in one line and ends with status 1, and
# quickly: a damaged data file is refused before Allegro's loader or the window sees it.
# Without a sound device or a joystick the game plays, and says nothing at all. The data file
# is also found beside the game, and a copy saved again by Allegro's dat tool still plays.
# An interrupt ends the game.
source "$(dirname "$0")/lib.sh"
e2e_begin startup_errors

lonely="$ARTIFACTS/lonely"
mkdir -p "$lonely/bin" "$lonely/elsewhere"
chmod -R a+rx "$lonely"
cp "$GAME" "$lonely/bin/"
data="$lonely/elsewhere/quindle.dat"

# Runs the lonely game from the folder "elsewhere" (prefix: a command such as env -u DISPLAY)
# and checks status 1 with exactly one line of its own on stderr, containing $2.
expect_refusal() {
  local case=$1 wanted=$2
  shift 2
  local status=0
  (cd "$lonely/elsewhere" && exec timeout 20 "$@" "$lonely/bin/quindle") \
    >"$ARTIFACTS/$case.out" 2>"$ARTIFACTS/$case.err" || status=$?
  [[ $status == 1 ]] || fail "$case: the status was $status: $(cat "$ARTIFACTS/$case.err")"
  [[ $(wc -l <"$ARTIFACTS/$case.err") == 1 ]] || fail "$case: expected one line: $(cat "$ARTIFACTS/$case.err")"
  grep -q '^quindle: ' "$ARTIFACTS/$case.err" || fail "$case: not the game's line: $(cat "$ARTIFACTS/$case.err")"
  grep -qF -- "$wanted" "$ARTIFACTS/$case.err" || fail "$case: '$wanted' missing from: $(cat "$ARTIFACTS/$case.err")"
}

# No X display at all (with a good data file).
cp "$QUINDLE_BUILD/quindle.dat" "$data"
expect_refusal nodisplay "no X display" env -u DISPLAY

# No data file anywhere: the line names the three places looked in.
rm "$data"
expect_refusal nodata "$lonely/elsewhere/quindle.dat" env
for place in "$lonely/bin/quindle.dat" "$lonely/bin/../share/quindle/quindle.dat"; do
  grep -qF "$place" "$ARTIFACTS/nodata.err" || fail "the line does not name $place"
done

# A data file the player may not read: say so, not "not found". Root reads everything, so
# root runs the game as nobody.
cp "$QUINDLE_BUILD/quindle.dat" "$data"
chmod 000 "$data"
as_player=(env)
[[ $(id -u) == 0 ]] && as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups)
expect_refusal unreadable "cannot be read: Permission denied" "${as_player[@]}"
rm -f "$data"

# Empty, a folder, some other file, a data file of other objects, a damaged data file.
: >"$data"
expect_refusal empty "it is empty" env
rm "$data"
mkdir "$data"
expect_refusal folder "is a folder" env
rmdir "$data"
echo "not a data file" >"$data"
expect_refusal other_file "not an Allegro data file" env
rm "$data"
dat -a -t DATA "$data" "$lonely/bin/quindle" >/dev/null
expect_refusal other_objects "not the game's data file" env
rm "$data"
head -c 40 "$QUINDLE_BUILD/quindle.dat" >"$data"
expect_refusal cut_to_40 "damaged" env
head -c 300000 "$QUINDLE_BUILD/quindle.dat" >"$data"
expect_refusal cut_to_300000 "damaged" env
rm "$data"

# No sound device (and this machine has no joystick): the game plays and says nothing.
[[ -e /dev/input/js0 ]] && echo "note: a joystick is present; the no-joystick case is not shown"
cp "$QUINDLE_BUILD/quindle.dat" "$lonely/bin/"
GAME="$lonely/bin/quindle"
printf 'pcm.!default { type hw; card 7 }\nctl.!default { type hw; card 7 }\n' >"$ARTIFACTS/nosound.conf"
ALSA_CONFIG_PATH="/usr/share/alsa/alsa.conf:$ARTIFACTS/nosound.conf" start_game "$lonely/elsewhere"
wait_for_window >/dev/null
sleep 1
close_game_within 2
[[ "$GAME_STATUS" == 0 ]] || fail "without a sound device the game ended with status $GAME_STATUS"
[[ ! -s "$ARTIFACTS/stderr" ]] || fail "without a sound device the game printed: $(cat "$ARTIFACTS/stderr")"

# The data file beside the game is found from any working folder; a copy that dat saved again
# (it gains the grabber's hidden info object) in the working folder is taken first and plays.
cp "$QUINDLE_BUILD/quindle.dat" "$data"
dat "$data" TAP NAME=TAP >/dev/null
start_game "$lonely/elsewhere"
wait_for_window >/dev/null
close_game_within 2
[[ "$GAME_STATUS" == 0 ]] || fail "with a data file saved again by dat the game ended with status $GAME_STATUS"
rm "$data"
start_game "$lonely/elsewhere"
wait_for_window >/dev/null
close_game_within 2
[[ "$GAME_STATUS" == 0 ]] || fail "started beside its data file, the game ended with status $GAME_STATUS"

# An interrupt ends the game too, as from a terminal's Ctrl+C.
start_game "$lonely/elsewhere"
wait_for_window >/dev/null
kill -INT "$GAME_PID"
for _ in $(seq 40); do
  kill -0 "$GAME_PID" 2>/dev/null || break
  sleep 0.05
done
! kill -0 "$GAME_PID" 2>/dev/null || fail "an interrupt did not end the game within 2 s"
GAME_PID=""
echo "one line and status 1 for each start-up fault; silent without sound; dat's copies play; an interrupt ends it"
