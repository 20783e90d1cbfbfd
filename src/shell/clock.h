// The game's contact with time: the fixed delays during which nothing else runs, and the wait
// for the next tick of the 60 Hz clock that every waiting loop makes instead of spinning.
// Tests put in a clock that moves `timer` by hand and never sleeps.
#pragma once

class clock_seam {
public:
    virtual ~clock_seam() = default;
    // A fixed delay, never cut short.
    virtual void rest(unsigned milliseconds) = 0;
    // Returns once `timer` differs from `seen` or the game is asked to end: at once if either
    // already holds.
    virtual void wait_for_tick(unsigned seen) = 0;
};

// The clock in use: the real one unless a test has put another in place.
clock_seam& game_clock();

// Puts `clock` in place of the real one; nullptr puts the real one back.
void use_clock_seam(clock_seam* clock);

// Wakes the real clock's wait_for_tick to look again: after a tick, and when the game is asked
// to end. Safe from any thread and from a signal handler.
void wake_tick_waiters();

// The monotonic clock in nanoseconds.
long long monotonic_ns();

// When the real clock's latest fixed delay ends (or ended), on the monotonic clock; 0 before
// the first.
long long fixed_delay_ends_ns();
