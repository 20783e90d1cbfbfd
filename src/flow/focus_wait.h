// While the window lacks the focus, a waiting screen stands still and its tune falls silent;
// when the focus returns, the tune goes on from where it stopped.
#pragma once

#include "shell/state.h"

// The last step of every pass of the title, the pause and the end-of-run wait. Waits in 10 ms
// steps while the focus is away and the window is open; `tune_held` stops the playing tune
// for the wait and starts it again where it stopped. A focus lost and back between two passes
// must not leave the tune silent either.
void wait_for_focus(flow_state& flow, bool tune_held);
