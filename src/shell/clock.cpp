#include "shell/clock.h"

#include <allegro.h>

#include "shell/state.h"

namespace {

class real_clock final : public clock_seam {
public:
    void rest(unsigned milliseconds) override { ::rest(milliseconds); }
    // The 60 Hz handler wakes this wait, so a waiting loop runs once a tick, not a thousand
    // times a second.
    void wait_for_tick(unsigned seen) override { timer.wait(seen); }
};

real_clock real;
clock_seam* current = &real;

}  // namespace

clock_seam& game_clock()
{
    return *current;
}

void use_clock_seam(clock_seam* clock)
{
    current = clock ? clock : &real;
}
