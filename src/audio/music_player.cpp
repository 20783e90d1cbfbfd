/*
 * Keeps one player object that owns the tune library and two playbacks, one on Allegro's voice and
 * one kept by a clock, and routes every music call to whichever is in use. music_open builds all
 * three and picks the voice only when Allegro has a sound driver other than DIGI_NONE;
 * music_leave_device later moves the tune from the voice to the clock at the position it had
 * reached. Reads go through the library, sized by any size noted for the tune's address. Starting,
 * stopping and looping a tune do nothing, or return 0, while no tune is read.
 */
#include "audio/music_player.h"

#include <allegro.h>

#include <algorithm>
#include <memory>
#include <new>
#include <system_error>
#include <unordered_map>

#include "audio/sound_trouble.h"
#include "audio/tune_library.h"
#include "audio/tune_playback.h"

namespace {

struct music_player {
    std::unique_ptr<tune_library> library;
    // Both made at the start, so that losing the device needs no memory.
    std::unique_ptr<voice_playback> voice;
    std::unique_ptr<clock_playback> clock;
    // Points into voice or clock and owns neither; null before music_open, after music_close, or
    // when building them failed.
    tune_playback* playback = nullptr;  // one of the two
    // Set by music_read and cleared by music_release; null means no tune is loaded.
    rendered_tune* tune = nullptr;
    // Kept apart from the tune so that later starts and the move to the clock repeat or not as
    // last set.
    bool loop = false;
    bool silent = true;
};

music_player player;
// Read only when music_open builds the clock playback, so music_use_clock takes effect at the next
// music_open.
music_clock clock_in_use = steady_nanoseconds;
std::unordered_map<const void*, int> noted_sizes;

bool sound_device_present()
{
    return digi_driver && digi_driver->id != DIGI_NONE;
}

// The count the game passes is a fixed ceiling, not the tune's size: the noted size wins.
std::size_t readable_size(const void* tune, int count)
{
    const auto noted = noted_sizes.find(tune);
    const int size = noted == noted_sizes.end() ? count : noted->second;
    return static_cast<std::size_t>(std::max(size, 0));
}

}  // namespace

// Without its library the player reads no tune, and every tune plays silent.
bool music_open(int, int samples_per_second)
{
    // Closing first lets music_open be called again without leaving the old tune or playbacks
    // behind.
    music_close();
    player.silent = !sound_device_present();
    try {
        player.library = std::make_unique<tune_library>(samples_per_second);
        player.voice = std::make_unique<voice_playback>();
        player.clock = std::make_unique<clock_playback>(clock_in_use, samples_per_second);
        player.playback =
            player.silent ? static_cast<tune_playback*>(player.clock.get()) : player.voice.get();
    } catch (const std::system_error& e) {
        tell_music_player_failed(e.what());
        // With no library, music_read returns at once, so no tune is ever loaded and every play
        // call does nothing.
        player.library.reset();
    } catch (const std::bad_alloc&) {
        tell_music_player_failed("not enough memory");
        player.library.reset();
    }
    return true;
}

void music_leave_device()
{
    if (player.silent || !player.playback)
        return;
    const bool playing = player.playback->is_playing();
    // The position is taken before the voice is released, so the clock resumes where the sound
    // stopped.
    const long position = player.playback->stop();
    player.playback->release();
    player.playback = player.clock.get();
    player.silent = true;
    if (!player.tune)
        return;
    player.playback->start(*player.tune, position, player.loop);
    // A stopped tune is started and stopped again, so it stays stopped after the move.
    if (!playing)
        player.playback->stop();
}

void music_close()
{
    music_release();
    player.playback = nullptr;
    player.voice.reset();
    player.clock.reset();
    player.library.reset();
    player.loop = false;
    noted_sizes.clear();
}

void music_set_volume(float volume)
{
    // A volume is never negative, where adding a half would round the wrong way.
    if (player.playback)
        // NOLINTNEXTLINE(bugprone-incorrect-roundings)
        player.playback->set_volume(std::clamp(static_cast<int>(volume * 255.0f + 0.5f), 0, 255));
}

void music_keep_volume()
{
    if (player.playback)
        player.playback->keep_volume();
}

void music_note_tune_size(const void* tune, int size)
{
    noted_sizes[tune] = size;
}

void music_read(const void* tune, int size)
{
    // Releasing first means a failed read leaves no tune loaded rather than the old one.
    music_release();
    if (!player.library || !tune)
        return;
    try {
        player.tune = player.library->read(tune, readable_size(tune, size));
    } catch (const std::bad_alloc&) {
        tell_tune_short_of_memory();
    }
}

void music_start(int position)
{
    if (!player.tune)
        return;
    if (!player.silent) {
        // For example, a position of 2500 in a 1000-frame tune waits from frame 500; a negative
        // position waits from 0. The clock plays no samples, so only the voice waits for
        // rendering.
        const long from = std::max(position, 0) % player.tune->frames;
        player.library->wait_rendered(*player.tune, from + player.library->head_frames());
    }
    player.playback->start(*player.tune, position, player.loop);
}

void music_set_loop(bool loop)
{
    player.loop = loop;
    if (player.tune)
        player.playback->set_loop(loop);
}

int music_stop()
{
    return player.tune ? static_cast<int>(player.playback->stop()) : 0;
}

void music_release()
{
    if (player.playback)
        player.playback->release();
    player.tune = nullptr;
}

int music_tune_frames()
{
    return player.tune ? static_cast<int>(player.tune->frames) : 0;
}

bool music_is_silent()
{
    return player.silent;
}

void music_use_clock(std::int64_t (*now_nanoseconds)())
{
    // A null clock puts back the steady clock.
    clock_in_use = now_nanoseconds ? now_nanoseconds : steady_nanoseconds;
}
