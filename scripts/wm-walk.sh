#!/usr/bin/env bash
# Runs the F11 (16 presses), focus and minimize walk under each window manager named, one
# after another on a private 1920 x 1080 Xvfb display, and says what it saw under each:
#
#   scripts/wm-walk.sh WM... [-- BUILD_DIR]
#
# WM is openbox, icewm, fluxbox, xfwm4, mutter, picom or xcompmgr (those two over openbox);
# BUILD_DIR is the build folder (build when not given), built with the tests. The window
# managers must be installed; scripts/install-deps.sh --test installs openbox, icewm and
# fluxbox. The artifacts are in BUILD_DIR/e2e-artifacts/window_managers.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
managers=()
build="$source_dir/build"
while (($#)); do
  if [[ $1 == -- ]]; then
    build=$(cd "$2" && pwd)
    break
  fi
  managers+=("$1")
  shift
done
((${#managers[@]})) || { sed -n '2,10p' "$0" >&2; exit 2; }
e2e="$build/tests/e2e"
export QUINDLE_BUILD="$build" QUINDLE_SOURCE="$source_dir" WINDOW_TOOL="$e2e/window_tool" \
  SPRITE_FINDER="$e2e/sprite_finder" TUNE_FINDER="$e2e/tune_finder" \
  SCREEN_RENDER="$e2e/screen_render" SOUND_FINDER="$e2e/sound_finder"
for manager in "${managers[@]}"; do
  if WALK_MANAGERS="$manager" bash "$source_dir/tests/e2e/test_window_managers.sh"; then
    echo "wm-walk: $manager passed"
  else
    echo "wm-walk: $manager FAILED (see $build/e2e-artifacts/window_managers)"
  fi
done
