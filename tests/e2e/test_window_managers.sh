#!/usr/bin/env bash
# The F11, focus and minimize walk (window_manager_walk.sh) under openbox, icewm and fluxbox,
# or under the window managers named in WALK_MANAGERS. icewm once ended the game at F11 (its
# window mapped anew and never shown); fluxbox placed fullscreen a title bar's height low.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/window_steps.sh"
source "$(dirname "$0")/window_manager_walk.sh"
E2E_SCREEN=1920x1080x24
e2e_begin window_managers
trap 'stop_window_manager; e2e_cleanup' EXIT

for manager in ${WALK_MANAGERS:-openbox icewm fluxbox}; do
  command -v "$manager" >/dev/null || fail "$manager is missing: scripts/install-deps.sh --test installs it"
  walk_under "$manager"
done
