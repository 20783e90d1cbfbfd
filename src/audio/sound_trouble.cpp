/*
 * Prints each kind of sound trouble to stderr at most once: tune-memory and music-player failures
 * share one flag, device failures have their own, and forget_told_sound_troubles clears both.
 */
#include "audio/sound_trouble.h"

#include <atomic>
#include <cstdio>

namespace {

// Told from the game's thread and from the tune renderer's.
std::atomic<bool> told_music{false};
std::atomic<bool> told_device{false};

// The exchange sets the flag and returns its old value in one atomic step, so only one thread
// prints.
bool first_time(std::atomic<bool>& told)
{
    return !told.exchange(true);
}

}  // namespace

void tell_tune_short_of_memory()
{
    if (first_time(told_music))
        std::fprintf(stderr, "quindle: not enough memory for a tune; it plays silent\n");
}

void tell_music_player_failed(const char* why)
{
    if (first_time(told_music))
        std::fprintf(stderr, "quindle: cannot start the music player (%s); the tunes play silent\n",
                     why);
}

void tell_sound_device_failed(const char* why)
{
    if (first_time(told_device))
        std::fprintf(stderr, "quindle: the sound device failed (%s); playing silent\n", why);
}

void forget_told_sound_troubles()
{
    told_music = false;
    told_device = false;
}
