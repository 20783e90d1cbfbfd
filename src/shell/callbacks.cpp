#include "shell/callbacks.h"

#include <allegro.h>

#include "shell/ending_watch.h"
#include "shell/clock.h"
#include "shell/state.h"

void exit_game()
{
    request_exit();
}

// Also wakes a loop that waits for the next tick.
void timer_handler()
{
    timer++;
    wake_tick_waiters();
}

void pause_game()
{
    pause_request = true;
    set_volume(0, 0);
}

void unpause_game()
{
    pause_request = false;
    set_volume(DIGIVOLUME, MIDIVOLUME);
}
