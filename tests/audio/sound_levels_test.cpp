// The player's sound levels on a real voice: every effect the game plays and its tune are
// multiplied by their percentage on the way to the device, and 0 plays nothing. Allegro's
// ALSA output goes to a file; needs a display for the timer: run under xvfb-run -a.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/file_sound_device.h"
#include "audio/music_player.h"
#include "audio/sound_seam.h"
#include "support/music_probe.h"
#include "unit/audio/tiny_module.h"

namespace {

// The volume of the voice playing `sample`, or -1 when none plays it.
int volume_playing(const SAMPLE* sample)
{
    for (int voice = 0; voice < 256; voice++)
        if (voice_check(voice) == sample)
            return voice_get_volume(voice);
    return -1;
}

// The volume of the first voice that plays anything, or -1.
int other_voice_volume()
{
    for (int voice = 0; voice < 256; voice++)
        if (voice_check(voice))
            return voice_get_volume(voice);
    return -1;
}

class SoundLevels : public testing::Test {
protected:
    void TearDown() override { set_sound_levels(100, 100); }
};

}  // namespace

TEST_F(SoundLevels, EffectsPlayAtTheirShareOfWhatTheGamePasses)
{
    SAMPLE* sample = create_sample(16, 0, 44100, 44100);
    ASSERT_NE(sample, nullptr);
    const struct {
        int percent;
        int volume;    // what the game passes
        int expected;  // on the voice; -1: nothing plays
    } cases[] = {{100, 255, 255}, {100, 50, 50}, {50, 200, 100}, {20, 50, 10}, {0, 255, -1}};
    for (const auto& c : cases) {
        set_sound_levels(100, c.percent);
        play_effect(sample, c.volume);
        EXPECT_EQ(volume_playing(sample), c.expected) << c.percent << "% of " << c.volume;
        stop_sample(sample);
    }
    destroy_sample(sample);
}

TEST_F(SoundLevels, TheTunePlaysAtItsShareOfTheMusicPlayersVolume)
{
    const std::vector<unsigned char> tune = make_test_module(module_shape{});
    const struct {
        int percent;
        int expected;  // on the voice, of 255 for the game's full volume
    } cases[] = {{100, 255}, {40, 102}, {0, 0}};
    for (const auto& c : cases) {
        set_sound_levels(c.percent, 100);
        sounds().tune_ready(2, 44100);
        ASSERT_FALSE(music_is_silent()) << "no sound device: is the ALSA capture configured?";
        sounds().tune_set_volume(1.0f);
        sounds().tune_read(tune.data(), static_cast<int>(tune.size()));
        sounds().tune_start(0);
        EXPECT_EQ(other_voice_volume(), c.expected) << c.percent << "%";
        sounds().tune_stop();
        sounds().player_release();
    }
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const file_sound_device device;
    if (!device.ok() || !start_allegro_with_timer())
        return 1;
    install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr);
    const int result = RUN_ALL_TESTS();
    remove_sound();
    return result;
}
END_OF_MAIN()
