#include "main/callbacks.h"

#include <allegro.h>

#include "shell/state.h"

void exit_game()
{
    exit_request = 1;
}

// Also wakes a loop that waits for the next tick.
void timer_handler()
{
    timer++;
    timer.notify_all();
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
