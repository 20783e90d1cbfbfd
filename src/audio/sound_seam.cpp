/*
 * Holds the sound seam all game sound goes through: by default a device_seam that plays effects
 * through Allegro scaled by the effects percentage and hands tune calls to the music player scaled
 * by the music percentage. use_sound_seam puts another seam in its place.
 */
#include "audio/sound_seam.h"

#include <allegro.h>

#include "audio/music_player.h"
#include "audio/sound_device_watch.h"

namespace {

int music_percent = 100;
int effects_percent = 100;

class device_seam final : public sound_seam {
public:
    void play_sample(const SAMPLE* sample, int volume, int pan, int frequency, int loop) override
    {
        // For example, volume 200 at 50 percent is heard at 100.
        const int heard = volume * effects_percent / 100;
        // Nothing plays once the driver has been removed or when effects are set to 0 percent.
        if (sample && effects_percent > 0 && !sound_device_dropped())
            ::play_sample(sample, heard, pan, frequency, loop);
    }
    void stop_sample(const SAMPLE* sample) override
    {
        if (sample && !sound_device_dropped())
            ::stop_sample(sample);
    }
    void tune_ready(int channels, int samples_per_second) override
    {
        music_open(channels, samples_per_second);
    }
    void tune_set_volume(float volume) override
    {
        // For example, volume 0.8 at 50 percent reaches the player as 0.4.
        music_set_volume(volume * static_cast<float>(music_percent) / 100.0f);
    }
    void tune_read(const void* tune, int size) override { music_read(tune, size); }
    void tune_start(int position) override { music_start(position); }
    void tune_set_loop(int loop) override { music_set_loop(loop != 0); }
    int tune_stop() override { return music_stop(); }
    void tune_release() override { music_release(); }
    void player_release() override { music_close(); }
    void keep_tune_audible() override
    {
        // Called once a pass: a failed device is dropped before the voice's volume is put back.
        drop_failed_sound_device();
        music_keep_volume();
    }
};

device_seam device;
sound_seam* current = &device;

}  // namespace

sound_seam& sounds()
{
    return *current;
}

void use_sound_seam(sound_seam* seam)
{
    // A null seam puts the device seam back.
    current = seam ? seam : &device;
}

void set_sound_levels(int music, int effects)
{
    music_percent = music;
    effects_percent = effects;
}

void play_effect(const SAMPLE* sample, int volume)
{
    // Pan 127 about centres the effect, frequency 1000 plays it at its own pitch and loop 0 plays
    // it once.
    sounds().play_sample(sample, volume, 127, 1000, 0);
}
