// The game's contact with the sound device: every sound effect and every call of the music
// player go through one seam. The real one plays on the device; tests put in a recorder that
// runs headless.
#pragma once

struct SAMPLE;

class sound_seam {
public:
    virtual ~sound_seam() = default;
    virtual void play_sample(const SAMPLE* sample, int volume, int pan, int frequency,
                             int loop) = 0;
    virtual void stop_sample(const SAMPLE* sample) = 0;

    // The music player's eight operations (see pxtone.h).
    virtual void tune_ready(int channels, int samples_per_second) = 0;
    virtual void tune_set_volume(float volume) = 0;
    virtual void tune_read(const void* tune, int size) = 0;
    virtual void tune_start(int position) = 0;
    virtual void tune_set_loop(int loop) = 0;
    virtual int tune_stop() = 0;
    virtual void tune_release() = 0;
    virtual void player_release() = 0;
    // Once a pass of every loop: keeps the playing tune audible through a short focus loss,
    // and lets go of a sound device that has failed.
    virtual void keep_tune_audible() = 0;
};

// The seam in use: the real device unless a test has put another in place.
sound_seam& sounds();

// Puts `seam` in place of the real one; nullptr puts the real one back.
void use_sound_seam(sound_seam* seam);

// The player's levels, in percent of the full level, for everything played on the device from
// now on: the music player's volume and every sample's are multiplied by them; 0 is silent.
// What the game passes to the seam is unchanged.
void set_sound_levels(int music_percent, int effects_percent);

// A sound effect as the game plays them all: centred, at the sample's own rate, once.
void play_effect(const SAMPLE* sample, int volume = 255);
