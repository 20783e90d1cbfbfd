#!/usr/bin/env bash
# The test's long-lived window_tool, as the other scripts reach it through lib.sh's
# window_tool: the same answers as the program on its own, words with spaces kept whole,
# reached from command substitutions without a second server, background jobs served by the
# program, a late answer never taken for the next one, and a server gone, on its own or with
# its display, failing each call at once rather than hanging.
source "$(dirname "$0")/lib.sh"
e2e_begin lib_window_tool

OTHER="another program"
"$WINDOW_TOOL" steal-focus 60 &
other_pid=$!
other_shown() { "$WINDOW_TOOL" size "$OTHER" >/dev/null 2>&1; }
wait_until 5 "a window titled '$OTHER'" other_shown
other=$(xdotool search --name "^$OTHER\$" | head -n 1)

# What "$@" prints on stdout and stderr and its status, one line each.
outcome() {
  local out err status=0
  out=$("$@" 2>"$ARTIFACTS/err") || status=$?
  err=$(cat "$ARTIFACTS/err")
  printf '%s|%s|%s\n' "$out" "$err" "$status"
}

# Only the server can answer where the program cannot be started.
served() {
  WINDOW_TOOL=/nonexistent window_tool "$@"
}

cases=(
  "size|$OTHER"
  "pixel|$OTHER|5|5"
  "class|$OTHER"
  "size|no such window"
  "close|no such window"
  "pixel|$OTHER|5"
  "nonsense|1"
)
for case in "${cases[@]}"; do
  IFS='|' read -r -a words <<<"$case"
  by_server=$(outcome served "${words[@]}")
  by_program=$(outcome "$WINDOW_TOOL" "${words[@]}")
  [[ "$by_server" == "$by_program" ]] ||
    fail "window_tool ${words[*]}: the server gave '$by_server', the program '$by_program'"
done
[[ $(served size "$OTHER") == 100x100 ]] || fail "the server found no 100x100 window titled '$OTHER'"
echo "served and run alone, ${#cases[@]} commands answer alike"

mkdir -p "$ARTIFACTS/a folder"
served shot "$other" "$ARTIFACTS/a folder/a shot.png" "$ARTIFACTS/a folder/a shot.bmp"
[[ -s "$ARTIFACTS/a folder/a shot.png" && -s "$ARTIFACTS/a folder/a shot.bmp" ]] ||
  fail "a shot named with spaces was not saved where named"
echo "paths with spaces are kept whole"

servers_running() {
  ps -o args= --ppid $$ | grep -c "window_tool serve" || true
}
[[ $(served size "$OTHER") == 100x100 && $(servers_running) == 1 ]] ||
  fail "a command substitution was not served by the one server ($(servers_running) running)"
(window_tool size "$OTHER" >"$ARTIFACTS/background") &
wait $!
[[ $(<"$ARTIFACTS/background") == 100x100 ]] || fail "a background job got '$(<"$ARTIFACTS/background")'"
echo "command substitutions use the one server, background jobs the program"

kill -STOP "$WINDOW_SERVER_PID"
started=$(now_us)
status=0
WINDOW_SERVER_PATIENCE=0.5 served size "$OTHER" >/dev/null 2>&1 || status=$?
took=$(($(now_us) - started))
kill -CONT "$WINDOW_SERVER_PID"
((status != 0 && took < 2000000)) || fail "a stopped server: status $status after $took us"
[[ $(served pixel "$OTHER" 5 5) == 0,0,0 ]] || fail "the answer after a late one was not its own"
echo "a late answer is passed over"

# A command substitution keeps its copy of the pipes to a server that has gone meanwhile.
server=$WINDOW_SERVER_PID
answer=$(kill -KILL "$server" && sleep 0.2 && window_tool size "$OTHER")
[[ $answer == 100x100 ]] || fail "with the server gone, a command substitution got '$answer'"
wait "$server" 2>/dev/null || true
[[ $(window_tool size "$OTHER") == 100x100 ]] || fail "with the server gone, the program did not answer"
start_window_server

kill "$other_pid"
wait "$other_pid" || true
kill -KILL "$XVFB_PID"
for attempt in first second; do
  started=$(now_us)
  status=0
  window_tool size "$OTHER" >/dev/null 2>&1 || status=$?
  took=$(($(now_us) - started))
  ((status != 0 && took < 2000000)) ||
    fail "the $attempt call after the display went: status $status after $took us"
done
echo "with the server or its display gone, calls go on or fail at once"
