/*
 * Replays a recorded journey on a fresh stage: a control_player supplies the recorded reads, the
 * watch applies each event whose tick has come, and the seed and sky flashes are set again before
 * run_program.
 */
#include "support/journey.h"

#include <cstdlib>

#include "flow/program.h"
#include "support/game_stage.h"

journey_end end_of(const game& g)
{
    return end_of(g.flow, g.run, g.attempt);
}

replay_result replay(const journey& j)
{
    game_stage stage;
    control_player player(j.reads, stage.g->display);
    std::size_t next_event = 0;
    stage.watch = [&](unsigned) {
        while (next_event < j.events.size() && j.events[next_event].tick <= stage.ticks_elapsed())
            stage.apply(j.events[next_event++]);
    };
    stage.g->flow.sky_flashes = j.sky_flashes;
    std::srand(j.seed);
    run_program(*stage.g);
    return {player.next, player.overrun, stage.timed_out, player.frame_hashes, end_of(*stage.g)};
}
