#!/usr/bin/env bash
# The command line: --help and --version answer with no display; a wrong option says one line
# and the hint, with status 2, before any window; --mute plays nothing at all.
source "$(dirname "$0")/lib.sh"
e2e_begin options

# Runs the game with the arguments given and no display, in a settings home of its own; its
# status, stdout and stderr are left in RAN, RAN_OUT and RAN_ERR.
run_without_display() {
  RAN=0
  env -u DISPLAY XDG_CONFIG_HOME="$ARTIFACTS/config" timeout 10 "$GAME" "$@" \
    >"$ARTIFACTS/ran.out" 2>"$ARTIFACTS/ran.err" || RAN=$?
  RAN_OUT=$(<"$ARTIFACTS/ran.out")
  RAN_ERR=$(<"$ARTIFACTS/ran.err")
}

for help in -h --help; do
  run_without_display "$help"
  [[ $RAN == 0 && -z "$RAN_ERR" ]] || fail "$help: status $RAN, stderr '$RAN_ERR'"
  [[ "$RAN_OUT" == "Usage: quindle [OPTION]..."* ]] || fail "$help does not begin with the usage: $RAN_OUT"
  grep -qxF "$ARTIFACTS/config/quindle/quindle.cfg" <<<"$RAN_OUT" || fail "$help does not name the settings file"
done
# With XDG_CONFIG_HOME empty, the settings are looked for under the home folder.
RAN_OUT=$(env -u DISPLAY XDG_CONFIG_HOME= HOME=/home/player timeout 10 "$GAME" --help)
grep -qxF "/home/player/.config/quindle/quindle.cfg" <<<"$RAN_OUT" ||
  fail "with XDG_CONFIG_HOME empty, --help does not name ~/.config/quindle/quindle.cfg: $RAN_OUT"

# The file given with --config is read before the display is looked for.
printf '[sound]\nmusic = loud\n' >"$ARTIFACTS/loud.cfg"
run_without_display --config "$ARTIFACTS/loud.cfg"
[[ $RAN == 1 && "$RAN_ERR" == "quindle: $ARTIFACTS/loud.cfg: [sound] music = loud: not a whole number from 0 to 100; using 100"$'\n'"quindle: cannot start: "* ]] ||
  fail "--config: status $RAN, stderr '$RAN_ERR'"

for version in -V --version; do
  run_without_display "$version"
  [[ $RAN == 0 && "$RAN_OUT" == "quindle 0.1.0" && -z "$RAN_ERR" ]] ||
    fail "$version: status $RAN, stdout '$RAN_OUT', stderr '$RAN_ERR'"
done

# Each refused command line: its arguments, then the line it says.
while IFS='|' read -r arguments said; do
  read -ra words <<<"$arguments"
  run_without_display "${words[@]}"
  [[ $RAN == 2 ]] || fail "'$arguments' ended with status $RAN, not 2"
  [[ -z "$RAN_OUT" && "$RAN_ERR" == "$said"$'\n'"Try 'quindle --help'." ]] ||
    fail "'$arguments' said '$RAN_ERR' (stdout '$RAN_OUT')"
done <<'CASES'
--frobnicate|quindle: unrecognized option '--frobnicate'
-q|quindle: invalid option -- 'q'
--scale|quindle: option '--scale' requires an argument
--scale 9|quindle: invalid scale '9': give 1 to 4 or auto
--mute=1|quindle: option '--mute' doesn't allow an argument
--record a.rec --play b.rec|quindle: --record and --play cannot be used together
level1|quindle: unexpected argument 'level1'
CASES

# Muted, the title tune and the start's effect are not heard: every sample captured is silence.
start_game_with "$QUINDLE_BUILD" --mute
window=$(wait_for_window)
focus_window "$window"
wait_for_render 20 "the title screen" "$window" title title
wait_for_sound 2 10 "two seconds of the title's sound"
reach_play "$window"
wait_for_sound 1 10 "a second of level 1's sound"
close_game_within 2
[[ "$GAME_STATUS" == 0 ]] || fail "the game ended with status $GAME_STATUS"
loudest=$(od -An -v -tu2 -w2 "$CAPTURE" | awk '{ d = $1 - 32768; if (d < 0) d = -d; if (d > m) m = d } END { print m + 0 }')
[[ "$loudest" == 0 ]] || fail "muted, the capture still holds sound (a sample $loudest from silence)"
echo "help, version and refusals as they should be; --mute captured $(captured_bytes) bytes of silence"
