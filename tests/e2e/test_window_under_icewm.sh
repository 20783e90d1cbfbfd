#!/usr/bin/env bash
# The F11, focus and minimize walk under icewm, apart from the others so that they run side by
# side. icewm once ended the game at F11: its window mapped anew and never shown.
WALK_MANAGERS=icewm WALK_NAME=window_under_icewm exec bash "$(dirname "$0")/test_window_managers.sh"
