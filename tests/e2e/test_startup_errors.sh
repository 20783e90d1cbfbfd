#!/usr/bin/env bash
# A start-up that cannot have what it needs says so in one line and ends with status 1, and
# quickly: a damaged data file is refused before Allegro's loader or the window sees it.
# Without a sound device or a joystick the game plays, and says nothing at all. The data file
# is also found beside the game, and a copy saved again by Allegro's dat tool still plays.
# With one file descriptor to spare the game still starts. An interrupt ends the game.
source "$(dirname "$0")/lib.sh"
e2e_begin startup_errors

# The scene (copies of the game and its data file) stands where the player "nobody" can reach
# it, wherever this clone and its build folder are.
lonely=$(mktemp -d /tmp/quindle-startup-XXXXXX)
chmod 0755 "$lonely"
trap 'e2e_cleanup; rm -rf "$lonely"' EXIT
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

# Waits up to 10 s for window $1 to show the grey of the title screen.
wait_for_title_screen() {
  for _ in $(seq 50); do
    screenshot "$1" title 2>/dev/null && [[ $(pixel title 2 2) == "100,100,100" ]] && return 0
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before its title screen: $(cat "$ARTIFACTS/stderr")"
    sleep 0.2
  done
  fail "no title screen within 10 s"
}

# Closes every descriptor above stderr that this shell holds.
close_inherited_descriptors() {
  local fd
  for fd in /proc/$BASHPID/fd/*; do
    fd=${fd##*/}
    ((fd > 2)) && eval "exec $fd>&-"
  done
  return 0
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

# A data file the player may not read, or one behind a folder the player may not enter: say
# so and name it, not "not found". Root reads everything, so root runs the game as nobody.
cp "$QUINDLE_BUILD/quindle.dat" "$data"
chmod 000 "$data"
as_player=(env)
[[ $(id -u) == 0 ]] && as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups)
expect_refusal unreadable "cannot read the data file $data: Permission denied" "${as_player[@]}"
rm -f "$data"
shared="$lonely/bin/../share/quindle"
mkdir -p "$shared"
cp "$QUINDLE_BUILD/quindle.dat" "$shared/"
chmod 0700 "$shared"
expect_refusal locked_folder "cannot read the data file $shared/quindle.dat: Permission denied" "${as_player[@]}"
rm -rf "$lonely/share"

# A symlink loop in the data file's place is no missing file either.
ln -s quindle.dat "$data"
expect_refusal symlink_loop "cannot read the data file $data: Too many levels of symbolic links" env
rm "$data"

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
wait_for_title_screen "$(wait_for_window)"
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

# With a single file descriptor left once the libraries are loaded, the X display takes it:
# the data file is read and closed before, and its objects are built from memory.
(cd "$lonely/elsewhere" && close_inherited_descriptors && ulimit -n 4 && exec "$GAME") \
  >"$ARTIFACTS/stdout" 2>"$ARTIFACTS/stderr" &
GAME_PID=$!
wait_for_title_screen "$(wait_for_window)"
close_game_within 2
[[ "$GAME_STATUS" == 0 ]] || fail "with one descriptor to spare the game ended with status $GAME_STATUS"

# An interrupt ends the game too, as from a terminal's Ctrl+C.
start_game "$lonely/elsewhere"
wait_for_window >/dev/null
signal_game_within INT 2
echo "one line and status 1 for each start-up fault; silent without sound; dat's copies play; one spare descriptor is enough; an interrupt ends it"
