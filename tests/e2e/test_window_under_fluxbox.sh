#!/usr/bin/env bash
# The F11, focus and minimize walk under fluxbox, apart from the others so that they run side by
# side. fluxbox once placed fullscreen a title bar's height low.
WALK_MANAGERS=fluxbox WALK_NAME=window_under_fluxbox exec bash "$(dirname "$0")/test_window_managers.sh"
