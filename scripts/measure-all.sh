#!/usr/bin/env bash
# Every figure of the benchmarks, each beside its baseline taken in the same run: the frame of
# level 5 against the floor, the CPU share on each screen against the bare loop, frames shown
# against ticks, the same at twice the size and covering a 1920 x 1080 screen, launch against
# the bare program, and the music player. The machine's load is
# printed before each, since other work on the machine skews the timings.
# Usage: scripts/measure-all.sh [BUILD_DIR]   (a build configured with the tests)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)

section() { echo; echo "== $1 (load: $(cut -d' ' -f1-3 /proc/loadavg))"; }

section "whole frame of level 5 against one clear and one copy of the back buffer"
"$build/bench/quindle_bench" --benchmark_filter='data_file|floor' --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_color=false
section "CPU share on each screen against the bare loop"
"$here/measure-cpu.sh" "$build" 30
section "frames shown against ticks elapsed"
"$here/measure-frames.sh" "$build" 60
# The larger windows against the 800 x 600 one on the same 1920 x 1080 screen: at most twice
# its CPU in play, and no more frames missed.
for options in "" "--scale 2" "--fullscreen"; do
  section "CPU share and frames with '${options:-800 x 600}' on a 1920 x 1080 screen"
  MEASURE_SCREEN=1920x1080x24 QUINDLE_OPTIONS="$options" "$here/measure-cpu.sh" "$build" 15
  MEASURE_SCREEN=1920x1080x24 QUINDLE_OPTIONS="$options" "$here/measure-frames.sh" "$build" 30
done
section "launch to the first screen on the window"
"$here/measure-launch.sh" "$build" 9
section "music player"
"$here/measure-music.sh" "$build" 2> >(grep -v "^ALSA lib" >&2)
