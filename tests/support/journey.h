// Journeys played through the real loops on memory bitmaps: the format, the recorder and the
// player are the game's own (shell/journey.h); a replay here runs on the test stage's clock,
// which applies a journey's events on their ticks, and must give the same frames and the same
// end every time.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/game.h"
#include "shell/journey.h"

journey_end end_of(const game& g);

struct replay_result {
    std::size_t reads_used = 0;
    int overrun = 0;
    bool timed_out = false;
    std::vector<std::uint64_t> frame_hashes;
    journey_end end;
};

// Plays `j` through run_program on a fresh stage.
replay_result replay(const journey& j);
