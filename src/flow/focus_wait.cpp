/*
 * Refreshes the tune every pass, and while the focus is away rests in 10 ms steps, holding the
 * stopped tune's position in flow.pause_position.
 */
#include "flow/focus_wait.h"

#include "audio/pxtone.h"
#include "audio/sound_seam.h"
#include "shell/clock.h"

void wait_for_focus(flow_state& flow, bool tune_held)
{
    sounds().keep_tune_audible();
    if (!pause_request)
        return;
    if (tune_held)
        flow.pause_position = pxtone_Tune_Stop();
    while (pause_request && !exit_request)
        game_clock().rest(10);
    if (tune_held)
        pxtone_Tune_Start(flow.pause_position, 0);
}
