#!/usr/bin/env bash
# Settings files that no player writes: bytes that are not UTF-8 (the library's reader would
# spin on them for ever), a value of quotes (its word splitter would read past its buffer)
# and a FIFO (no writer ever comes), at the usual place and through --config. Each time the
# window opens, the game says its one line and plays with its own settings.
source "$(dirname "$0")/lib.sh"
e2e_begin settings_hostile

export XDG_CONFIG_HOME="$ARTIFACTS/config"
SETTINGS="$XDG_CONFIG_HOME/quindle/quindle.cfg"
OTHER="$ARTIFACTS/other.cfg"
mkdir -p "$(dirname "$SETTINGS")"
DEFAULTS="; using the default settings"

# Starts the game with the options given, waits for its window (its id left in `window`) and
# its one line $1 on stderr.
start_saying() {
  local line=$1
  shift
  start_game_with "" "$@"
  window=$(wait_for_window)
  wait_for_stderr_line "$line" 5 || fail "no line '$line' on stderr: $(cat "$ARTIFACTS/stderr")"
  [[ $(wc -l <"$ARTIFACTS/stderr") == 1 ]] || fail "stderr holds more than the one line: $(cat "$ARTIFACTS/stderr")"
}

printf '\xfd\x8c\x9c\x9e\x93\x9a' >"$SETTINGS"
start_saying "quindle: $SETTINGS: line 1 is not UTF-8 text$DEFAULTS"
focus_window "$window"
reach_title "$window"
press_key Return
wait_until 10 "Enter, the game's own start key, to start a run" shows_level_1
close_game_within 2
echo "bytes that are not UTF-8 at the usual place: the one line, and Enter started the run"

rm "$SETTINGS"
printf '[keys]\njump = """"""""\n' >"$OTHER"
start_saying "quindle: $OTHER: [keys] jump = \"\"\"\"\"\"\"\": no key is named \"\"\"\"\"\"\"\"; using X" \
  --config "$OTHER"
close_game_within 2
echo "a value of eight quotes through --config: the one line"

mkfifo "$SETTINGS" "$ARTIFACTS/fifo.cfg"
for place in "$SETTINGS" "$ARTIFACTS/fifo.cfg"; do
  options=()
  [[ $place == "$SETTINGS" ]] || options=(--config "$place")
  start_saying "quindle: $place: cannot read it (it is not a regular file)$DEFAULTS" ${options[@]+"${options[@]}"}
  close_game_within 2
  [[ "$GAME_STATUS" == 0 ]] || fail "the game ended with status $GAME_STATUS"
done
echo "a FIFO at the usual place and through --config: the one line, no wait"
