#!/usr/bin/env bash
# A settings file binds start to A and jump to SPACE: the run starts with A and the pondrel
# jumps with SPACE. A wrong line in it says its one line and the game plays on. The game
# leaves the file as it was and writes no configuration of the library's beside it.
source "$(dirname "$0")/lib.sh"
e2e_begin settings

export XDG_CONFIG_HOME="$ARTIFACTS/config"
SETTINGS="$XDG_CONFIG_HOME/quindle/quindle.cfg"
mkdir -p "$(dirname "$SETTINGS")" "$ARTIFACTS/work"
cat >"$SETTINGS" <<'CFG'
[keys]
jump = SPACE
start = A
[video]
scale = 9
CFG
before=$(stat -c '%Y %s' "$SETTINGS")

start_game_with "$ARTIFACTS/work"
window=$(wait_for_window)
focus_window "$window"
expected="quindle: $SETTINGS: [video] scale = 9: not 1 to 4 or auto; using 1"
wait_for_stderr_line "$expected" 5 || fail "no line '$expected' on stderr: $(cat "$ARTIFACTS/stderr")"
reach_title "$window"
press_key a
wait_until 10 "A, bound to start, to start a run" shows_level_1
wait_until 15 "the pondrel on the ground at the start of level 1" pondrel_at_start "$window" start
jumping() {
  screenshot "$window" jump
  [[ $(find_pondrel jump | cut -d' ' -f1) == PONDREL_JUMP ]]
}
press_key space
wait_until 2 "SPACE, bound to jump, to make the pondrel jump (see jump.png)" jumping

close_game_within 2
[[ "$GAME_STATUS" == 0 ]] || fail "the game ended with status $GAME_STATUS"
[[ $(stat -c '%Y %s' "$SETTINGS") == "$before" ]] || fail "the settings file was written"
[[ -z "$(ls -A "$ARTIFACTS/work")" ]] || fail "the game left files in its working folder: $(ls -A "$ARTIFACTS/work")"
[[ $(wc -l <"$ARTIFACTS/stderr") == 1 ]] || fail "stderr holds more than the one line: $(cat "$ARTIFACTS/stderr")"
echo "A started the run, SPACE jumped, the wrong scale said its line; the file untouched"
