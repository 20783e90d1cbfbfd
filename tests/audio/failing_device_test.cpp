// A sound device that refuses every write: Allegro's ALSA output goes into /dev/full through
// ALSA's file device. The game says so once, plays on silent, and its tune keeps its place.
// Needs a display for the timer: run under xvfb-run -a.
#include <allegro.h>
#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

#include <chrono>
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

// As the game does: ALSA's own messages about devices it probes are not the game's to print.
void ignore_alsa_message(const char*, int, const char*, int, const char*, ...) {}

// The game's loops, for `milliseconds`: each pass asks the seam to keep the tune audible.
void play_passes_for(int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        sounds().keep_tune_audible();
        rest(16);
    }
}

TEST(failing_sound_device, is_told_once_and_the_tune_plays_on_silent_from_its_place)
{
    const module_shape long_shape{4, 64, 6};  // half a minute: no wrap during the test
    const std::vector<unsigned char> tune = make_test_module(long_shape);
    sounds().tune_ready(2, 44100);
    ASSERT_FALSE(music_is_silent()) << "no sound device: is the ALSA configuration in place?";
    testing::internal::CaptureStderr();
    sounds().tune_read(tune.data(), static_cast<int>(tune.size()));
    sounds().tune_start(0);
    sounds().tune_set_loop(1);
    play_passes_for(1500);  // Allegro's driver writes about 17 times a second
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "quindle: the sound device failed (Input/output error); playing silent\n");

    EXPECT_TRUE(music_is_silent());
    EXPECT_EQ(digi_driver->id, DIGI_NONE) << "the sound driver is still installed";
    const int reached = sounds().tune_stop();
    EXPECT_GT(reached, 0);
    sounds().tune_start(reached);
    rest(500);
    EXPECT_NEAR(sounds().tune_stop() - reached, 22050, 4410) << "the tune goes on on the clock";
    play_effect(nullptr);
    sounds().player_release();
}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const file_sound_device device("/dev/full");
    if (!device.ok() || !start_allegro_with_timer())
        return 1;
    snd_lib_error_set_handler(ignore_alsa_message);
    install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr);
    set_volume(200, 255);
    return RUN_ALL_TESTS();
}
END_OF_MAIN()
