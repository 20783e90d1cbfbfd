// The game's contact with time: the fixed delays during which nothing else runs, and the wait
// for the next tick of the 60 Hz clock that every waiting loop makes instead of spinning.
// Tests put in a clock that moves `timer` by hand and never sleeps.
#pragma once

class clock_seam {
public:
    virtual ~clock_seam() = default;
    // A fixed delay, never cut short.
    virtual void rest(unsigned milliseconds) = 0;
    // Returns once `timer` differs from `seen`: at once if it already does.
    virtual void wait_for_tick(unsigned seen) = 0;
};

// The clock in use: the real one unless a test has put another in place.
clock_seam& game_clock();

// Puts `clock` in place of the real one; nullptr puts the real one back.
void use_clock_seam(clock_seam* clock);
