#!/usr/bin/env bash
# The test's long-lived window_tool, as the other scripts reach it through lib.sh's
# window_tool. It reads a test card of three colour bars as the program on its own does, on
# every kind of display Xvfb offers (24 bits with and without memory shared with the server,
# 16 bits). It gives the same answers, keeps words with spaces whole, answers command
# substitutions without a second server and leaves background jobs to the program, never
# takes a late answer for the next one, and with the server gone, on its own or with its
# display, each call goes on or fails at once rather than hanging.
source "$(dirname "$0")/lib.sh"

CARD="a test card"
BARS=("200,30,90" "20,180,240" "166,235,255")

# Shows the test card (three 40 x 40 bars) in a window of its own on the display, in the
# display's own visual; its process id is left in CARD_PID.
show_card() {
  local bars=() bar
  for bar in "${BARS[@]}"; do
    bars+=("xc:rgb($bar)")
  done
  calm convert -size 40x40 "${bars[@]}" +append "$ARTIFACTS/card.png"
  display -visual default -title "$CARD" -geometry +0+0 "$ARTIFACTS/card.png" &
  CARD_PID=$!
  wait_until 10 "a window titled '$CARD' of the card's size" card_shown
}

# display makes its window a pixel larger at first.
card_shown() {
  [[ $("$WINDOW_TOOL" size "$CARD" 2>/dev/null) == 120x40 ]]
}

# Only the server can answer where the program cannot be started.
served() {
  WINDOW_TOOL=/nonexistent window_tool "$@"
}

# The screen, Xvfb's options, and the bars as a 16-bit display shows them (5 or 6 bits a
# channel, scaled back to 0..255), or "exact".
displays=(
  "1024x768x24||exact"
  "1024x768x24|-extension MIT-SHM|exact"
  "1024x768x16||197,28,82 16,178,238 164,234,255"
)
for case in "${displays[@]}"; do
  IFS='|' read -r screen options shown <<<"$case"
  E2E_SCREEN=$screen E2E_XVFB_OPTIONS=$options e2e_begin "lib_window_tool/${screen}${options// /}"
  show_card
  card=$(xdotool search --name "^$CARD\$" | head -n 1)
  served shot "$card" "$ARTIFACTS/served.png" || fail "on $screen $options the server saved no shot"
  "$WINDOW_TOOL" shot "$card" "$ARTIFACTS/alone.png"
  cmp -s "$ARTIFACTS/served.png" "$ARTIFACTS/alone.png" ||
    fail "on $screen $options the server saw another picture than the program (served.png, alone.png)"
  [[ $shown == exact ]] && shown="${BARS[*]}"
  read -r -a wanted <<<"$shown"
  for i in 0 1 2; do
    x=$((40 * i + 20))
    in_shot=$(pixel served "$x" 20)
    [[ $in_shot == "${wanted[i]}" && $(served pixel "$CARD" "$x" 20) == "$in_shot" ]] ||
      fail "on $screen $options bar $i is $in_shot in the shot, $(served pixel "$CARD" "$x" 20) alone, not ${wanted[i]}"
  done
  echo "on $screen $options the server reads the card as the program does: ${wanted[*]}"
  kill "$CARD_PID"
  wait "$CARD_PID" 2>/dev/null || true
  kill "$XVFB_PID"
  wait "$XVFB_PID" 2>/dev/null || true
done

e2e_begin lib_window_tool/routing
show_card
# What "$@" prints on stdout and stderr and its status, one line each.
outcome() {
  local out err status=0
  out=$("$@" 2>"$ARTIFACTS/err") || status=$?
  err=$(cat "$ARTIFACTS/err")
  printf '%s|%s|%s\n' "$out" "$err" "$status"
}
cases=(
  "size|$CARD"
  "pixel|$CARD|5|5"
  "class|$CARD"
  "size|no such window"
  "close|no such window"
  "pixel|$CARD|5"
  "nonsense|1"
)
for case in "${cases[@]}"; do
  IFS='|' read -r -a words <<<"$case"
  by_server=$(outcome served "${words[@]}")
  by_program=$(outcome "$WINDOW_TOOL" "${words[@]}")
  [[ "$by_server" == "$by_program" ]] ||
    fail "window_tool ${words[*]}: the server gave '$by_server', the program '$by_program'"
done
[[ $(served size "$CARD") == 120x40 ]] || fail "the server found no 120x40 window titled '$CARD'"
echo "served and run alone, ${#cases[@]} commands answer alike"

card=$(xdotool search --name "^$CARD\$" | head -n 1)
mkdir -p "$ARTIFACTS/a folder"
served shot "$card" "$ARTIFACTS/a folder/a shot.png" "$ARTIFACTS/a folder/a shot.bmp"
[[ -s "$ARTIFACTS/a folder/a shot.png" && -s "$ARTIFACTS/a folder/a shot.bmp" ]] ||
  fail "a shot named with spaces was not saved where named"
echo "paths with spaces are kept whole"

servers_running() {
  ps -o args= --ppid $$ | grep -c "window_tool serve" || true
}
[[ $(served size "$CARD") == 120x40 && $(servers_running) == 1 ]] ||
  fail "a command substitution was not served by the one server ($(servers_running) running)"
(window_tool size "$CARD" >"$ARTIFACTS/background") &
wait $!
[[ $(<"$ARTIFACTS/background") == 120x40 ]] || fail "a background job got '$(<"$ARTIFACTS/background")'"
echo "command substitutions use the one server, background jobs the program"

kill -STOP "$WINDOW_SERVER_PID"
started=$(now_us)
status=0
WINDOW_SERVER_PATIENCE=0.5 served size "$CARD" >/dev/null 2>&1 || status=$?
took=$(($(now_us) - started))
kill -CONT "$WINDOW_SERVER_PID"
((status != 0 && took < 2000000)) || fail "a stopped server: status $status after $took us"
[[ $(served pixel "$CARD" 5 5) == "${BARS[0]}" ]] || fail "the answer after a late one was not its own"
echo "a late answer is passed over"

# A command substitution keeps its copy of the pipes to a server that has gone meanwhile.
server=$WINDOW_SERVER_PID
answer=$(kill -KILL "$server" && sleep 0.2 && window_tool size "$CARD")
[[ $answer == 120x40 ]] || fail "with the server gone, a command substitution got '$answer'"
wait "$server" 2>/dev/null || true
[[ $(window_tool size "$CARD") == 120x40 ]] || fail "with the server gone, the program did not answer"
start_window_server

kill "$CARD_PID"
wait "$CARD_PID" 2>/dev/null || true
kill -KILL "$XVFB_PID"
for attempt in first second; do
  started=$(now_us)
  status=0
  window_tool size "$CARD" >/dev/null 2>&1 || status=$?
  took=$(($(now_us) - started))
  ((status != 0 && took < 2000000)) ||
    fail "the $attempt call after the display went: status $status after $took us"
done
echo "with the server or its display gone, calls go on or fail at once"
