#include "main/callbacks.h"

#include <allegro.h>
#include <pthread.h>

#include <csignal>

#include "shell/state.h"

namespace {

constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP};

sigset_t ending_signal_set()
{
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : ending_signals)
        sigaddset(&signals, signal);
    return signals;
}

}  // namespace

void exit_game()
{
    exit_request = 1;
}

void hold_interrupt_and_terminate()
{
    const sigset_t signals = ending_signal_set();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

// Threads started while the signals were held (Allegro's background thread) keep them held.
void end_game_on_interrupt_or_terminate()
{
    struct sigaction action {};
    // A signal handler may do no more than set the flag the loops watch.
    action.sa_handler = [](int) { exit_game(); };
    action.sa_mask = ending_signal_set();
    // The signal may land on any of the game's threads, in the middle of a read or a write of
    // the library's; those carry on rather than fail.
    action.sa_flags = SA_RESTART;
    for (const int signal : ending_signals)
        sigaction(signal, &action, nullptr);
    pthread_sigmask(SIG_UNBLOCK, &action.sa_mask, nullptr);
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
