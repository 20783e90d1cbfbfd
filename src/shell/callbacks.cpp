/*
 * Runs the library's callbacks: each timer tick bumps the shared counter and wakes any waiting
 * loop, and focus changes either pause and mute the game or go to the handlers installed for a
 * recorded game.
 */
#include "shell/callbacks.h"

#include <allegro.h>

#include <atomic>

#include "shell/clock.h"
#include "shell/ending_watch.h"
#include "shell/state.h"

namespace {

std::atomic<void (*)()> focus_lost_taker{nullptr};
std::atomic<void (*)()> focus_back_taker{nullptr};

}  // namespace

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
    // An installed taker replaces the pause entirely, so neither pause_request nor the volume
    // changes.
    if (void (*take)() = focus_lost_taker.load())
        return take();
    pause_request = true;
    set_volume(0, 0);
}

void unpause_game()
{
    if (void (*take)() = focus_back_taker.load())
        return take();
    pause_request = false;
    set_volume(DIGIVOLUME, MIDIVOLUME);
}

void hand_focus_changes_to(void (*lost)(), void (*back)())
{
    focus_lost_taker = lost;
    focus_back_taker = back;
}
