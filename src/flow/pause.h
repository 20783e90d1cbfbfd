// The pause: a fresh start press during play, or the window losing the focus, freezes the
// attempt with its own tune and box until the next fresh press; the play clock and the level
// tune then go on where they stopped.
#pragma once

#include "frame/game.h"

// Once per pass of the attempt loop, after the between-frame tests: opens the pause when it is
// asked for, and returns once it has closed again.
void pause_test(game& g);
