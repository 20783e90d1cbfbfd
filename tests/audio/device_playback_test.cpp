// The music player on a real voice: Allegro's ALSA output goes to a capture file (unsigned
// 16-bit stereo at 44100 Hz, silence 0x8000) through a null device that is not clocked, so
// the mixer runs ahead of the wall clock and the checks compare content, not timing.
// Needs a display for the timer: run under xvfb-run -a.
#include <allegro.h>
#include <gtest/gtest.h>

#include <libopenmpt/libopenmpt.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "audio/file_sound_device.h"
#include "audio/mix_level.h"
#include "audio/music_player.h"
#include "shell/state.h"
#include "support/music_probe.h"
#include "unit/audio/tiny_module.h"

namespace {

std::string capture_path;

// The module played through `passes` times in a row, as libopenmpt repeats it.
std::vector<std::int16_t> reference_render(const std::vector<unsigned char>& module, int passes = 1)
{
    std::ostringstream log;
    openmpt::module m(module.data(), module.size(), log, {{"play.at_end", "stop"}});
    m.ctl_set_integer("dither", 0);
    m.set_repeat_count(passes - 1);
    std::vector<std::int16_t> values, chunk(2000);
    while (const std::size_t got = m.read_interleaved_stereo(44100, 1000, chunk.data()))
        values.insert(values.end(), chunk.begin(), chunk.begin() + 2 * got);
    return values;
}

std::vector<std::uint16_t> captured_values()
{
    std::ifstream in(capture_path, std::ios::binary | std::ios::ate);
    std::vector<std::uint16_t> values(static_cast<std::size_t>(in.tellg()) / 4 * 2);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(values.data()),
            static_cast<std::streamsize>(values.size() * 2));
    return values;
}

double correlation(const std::vector<std::int16_t>& expected,
                   const std::vector<std::uint16_t>& heard, std::size_t from)
{
    double both = 0, expected_power = 0, heard_power = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const double x = expected[i];
        const double y = static_cast<int>(heard[from + i]) - 0x8000;
        both += x * y;
        expected_power += x * x;
        heard_power += y * y;
    }
    return both / std::sqrt(expected_power * heard_power);
}

const module_shape shape{1, 16, 2};  // 28224 frames

class device_playback : public testing::Test {
protected:
    void SetUp() override
    {
        music_open(2, 44100);
        music_set_volume(1.0f);
        ASSERT_FALSE(music_is_silent()) << "no sound device: is the ALSA capture configured?";
    }
    void TearDown() override { music_close(); }

    std::vector<unsigned char> tune = make_test_module(shape);
    void read() { music_read(tune.data(), static_cast<int>(tune.size())); }
};

// First in this file: the first sound of the capture is this tune's.
TEST_F(device_playback, a_repeating_tune_plays_its_rendered_pass_again_and_again_without_a_seam)
{
    read();
    music_start(0);
    music_set_loop(true);
    rest(1500);  // several passes, the mixer being ahead of the clock
    music_stop();

    // Each repeat sounds as the tune going on: its start carries the notes still ringing from
    // the pass before, which a pass rendered on its own from silence lacks.
    const std::vector<std::int16_t> pass = reference_render(tune);
    const std::vector<std::int16_t> three = reference_render(tune, 3);
    ASSERT_EQ(three.size(), 3 * pass.size());
    const std::vector<std::int16_t> later(three.begin() + static_cast<long>(pass.size()),
                                          three.begin() + static_cast<long>(2 * pass.size()));
    std::vector<std::uint16_t> later_unsigned;
    later_unsigned.reserve(later.size());
    for (const std::int16_t value : later)
        later_unsigned.push_back(static_cast<std::uint16_t>(value ^ 0x8000));
    ASSERT_LT(correlation(pass, later_unsigned, 0), 0.99)
        << "the test tune carries nothing over its join";
    const std::vector<std::uint16_t> heard = captured_values();
    std::size_t first_heard = 0, first_played = 0;
    while (first_heard < heard.size() && heard[first_heard] == 0x8000)
        ++first_heard;
    while (first_played < pass.size() && pass[first_played] == 0)
        ++first_played;
    ASSERT_GE(first_heard, first_played);
    const std::size_t start = (first_heard - first_played) / 2 * 2;
    ASSERT_GE(heard.size(), start + 3 * pass.size()) << "fewer than three passes captured";
    EXPECT_GT(correlation(pass, heard, start), 0.999) << "the first pass";
    for (int i = 1; i < 3; ++i)
        EXPECT_GT(correlation(later, heard, start + i * pass.size()), 0.999) << "pass " << i;
}

std::vector<unsigned char> file_bytes(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// Root mean square of the stereo values [from, from + count) of the capture, around silence.
double level(const std::vector<std::uint16_t>& heard, std::size_t from, std::size_t count)
{
    double power = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        const double value = static_cast<int>(heard[i]) - 0x8000;
        power += value * value;
    }
    return std::sqrt(power / static_cast<double>(count));
}

// Where `played` starts in the capture, after `from`; 0 when it is not there. The tune starts
// where sound follows silence; the sound of the test before may still trail into the capture,
// so each such place is tried against the tune's first moments.
std::size_t find_start(const std::vector<std::int16_t>& played,
                       const std::vector<std::uint16_t>& heard, std::size_t from)
{
    const std::vector<std::int16_t> opening(played.begin(), played.begin() + 44100 / 5);
    std::size_t start = 0;
    double best = -1;
    for (std::size_t i = from + 64; i + played.size() <= heard.size(); i += 2) {
        if (heard[i - 2] != 0x8000 || heard[i - 64] != 0x8000 ||
            (heard[i] == 0x8000 && heard[i + 1] == 0x8000))
            continue;
        const double match = correlation(opening, heard, i);
        if (match > best) {
            best = match;
            start = i;
        }
    }
    return best > 0.99 ? start : 0;
}

// One of the game's own level tunes, heard across both of its joins: where a pass runs on
// into the next, and where the repeat goes back into the pass a few seconds later.
TEST_F(device_playback, a_level_tune_goes_on_across_its_joins_with_no_dip_as_the_tune_plays_on)
{
    const std::vector<unsigned char> level_tune = file_bytes(QUINDLE_LEVEL_TUNE);
    ASSERT_FALSE(level_tune.empty());
    music_read(level_tune.data(), static_cast<int>(level_tune.size()));
    const long frames = music_tune_frames();
    const long from = frames - 22050;  // half a second before the end
    const std::size_t captured_before = captured_values().size();
    music_set_loop(true);
    music_start(static_cast<int>(from));
    rest(6000);
    music_stop();

    constexpr std::size_t SECONDS = 2 * 44100;  // stereo values
    std::vector<std::int16_t> going_on = reference_render(level_tune, 2);
    going_on.erase(going_on.begin(), going_on.begin() + 2 * from);
    going_on.resize(5 * SECONDS);  // both joins: at half a second and four seconds later
    const std::vector<std::uint16_t> heard = captured_values();
    const std::size_t start = find_start(going_on, heard, captured_before);
    ASSERT_GT(start, 0u) << "the tune's start not found in the capture";
    EXPECT_GT(correlation(going_on, heard, start), 0.999) << "not the tune going on";

    for (const std::size_t join : {SECONDS / 2, SECONDS / 2 + 4 * SECONDS}) {
        const double around = level(heard, start + join - SECONDS, 2 * SECONDS);
        for (std::size_t window = join - SECONDS / 2; window < join + SECONDS / 2;
             window += SECONDS / 100 * 2) {
            const double dip = 20 * std::log10(level(heard, start + window, SECONDS / 20) / around);
            EXPECT_GT(dip, -6.0) << "a dip " << (static_cast<double>(window) - join) / SECONDS
                                 << " s from the join at " << join / SECONDS << " s";
        }
    }
}

// The game mixes at full level: a centred voice at full volume reaches the device at the
// master volume's share of the tune's own level, where the library's default halves it; the
// tune itself is rendered TUNE_GAIN_MILLIBEL louder than libopenmpt's own level.
TEST_F(device_playback, a_level_tune_reaches_the_device_at_its_own_level_under_the_master_volume)
{
    const std::vector<unsigned char> level_tune = file_bytes(QUINDLE_LEVEL_TUNE);
    ASSERT_FALSE(level_tune.empty());
    music_read(level_tune.data(), static_cast<int>(level_tune.size()));
    const std::size_t captured_before = captured_values().size();
    music_set_loop(true);
    music_start(0);
    rest(3000);
    music_stop();

    constexpr std::size_t SECONDS = 2 * 44100;  // stereo values
    std::vector<std::int16_t> played = reference_render(level_tune);
    played.resize(2 * SECONDS);
    const std::vector<std::uint16_t> heard = captured_values();
    const std::size_t start = find_start(played, heard, captured_before);
    ASSERT_GT(start, 0u) << "the tune's start not found in the capture";
    double power = 0;
    for (const std::int16_t value : played)
        power += static_cast<double>(value) * value;
    const double own = std::sqrt(power / static_cast<double>(played.size()));
    const double at_device = 20 * std::log10(level(heard, start, played.size()) / own);
    const double master = 20 * std::log10(DIGIVOLUME / 255.0);
    const double tune_gain = TUNE_GAIN_MILLIBEL / 100.0;
    EXPECT_NEAR(at_device, master + tune_gain, 0.5) << "dB against the tune rendered alone";
}

TEST_F(device_playback, stop_and_start_at_the_position_reached_resume_from_that_frame)
{
    const module_shape long_shape{4, 64, 6};  // half a minute: no wrap during the test
    const std::vector<unsigned char> long_tune = make_test_module(long_shape);
    music_read(long_tune.data(), static_cast<int>(long_tune.size()));
    music_start(0);
    music_set_loop(true);
    rest(200);
    const int reached = music_stop();
    EXPECT_GT(reached, 0);
    EXPECT_EQ(music_stop(), reached) << "stopping twice";
    music_read(long_tune.data(), static_cast<int>(long_tune.size()));  // as after the pause
    music_start(reached);
    const int resumed = music_stop();
    // The mixer, ahead of the clock, may have mixed a little between the two calls.
    EXPECT_GE(resumed, reached);
    EXPECT_LT(resumed, reached + 44100);
}

TEST_F(device_playback, a_tune_played_once_ends_at_its_length_and_stays_there)
{
    read();
    music_start(0);
    music_set_loop(false);
    rest(1500);
    EXPECT_EQ(music_stop(), frames_of(shape));
    EXPECT_EQ(music_stop(), frames_of(shape));
    music_start(static_cast<int>(frames_of(shape)));
    EXPECT_EQ(music_stop(), frames_of(shape));
}

// The loudness of the second half of what the mixer writes while the test rests for
// `milliseconds`: the first half may still hold what was mixed before.
double rms_while_resting(unsigned milliseconds)
{
    const std::size_t from = captured_values().size();
    rest(milliseconds);
    const std::vector<std::uint16_t> heard = captured_values();
    const std::size_t before = (from + heard.size()) / 2 / 2 * 2;
    double sum = 0;
    for (std::size_t i = before; i < heard.size(); ++i) {
        const double v = static_cast<int>(heard[i]) - 0x8000;
        sum += v * v;
    }
    return heard.size() > before ? std::sqrt(sum / static_cast<double>(heard.size() - before)) : 0;
}

// A focus lost and back sets the library's master volume to 0 and back; the playing voice
// keeps volume 0 until the player puts its own volume back.
TEST_F(device_playback, a_tune_is_heard_again_after_the_master_volume_went_to_zero_and_back)
{
    const module_shape long_shape{4, 64, 6};
    const std::vector<unsigned char> long_tune = make_test_module(long_shape);
    music_read(long_tune.data(), static_cast<int>(long_tune.size()));
    music_start(0);
    music_set_loop(true);
    EXPECT_GT(rms_while_resting(1000), 100) << "the tune plays";
    set_volume(0, 0);
    set_volume(DIGIVOLUME, 255);
    EXPECT_LT(rms_while_resting(1000), 1) << "the library leaves the voice silent";
    music_keep_volume();
    EXPECT_GT(rms_while_resting(1000), 100) << "heard again";
    music_stop();
}

// The mix check reckons an effect at the device as its own level times its volume share and
// the master volume's: so it is on the device, for the full volume and for the snore's 50.
TEST_F(device_playback, an_effect_reaches_the_device_at_its_volume_share_of_its_own_level)
{
    constexpr int FRAMES = 22050;
    constexpr double AMPLITUDE = 0.25;
    SAMPLE* tone = create_sample(16, FALSE, 22050, FRAMES);
    ASSERT_NE(tone, nullptr);
    auto* values = static_cast<std::uint16_t*>(tone->data);
    for (int i = 0; i < FRAMES; ++i) {
        const double wave = AMPLITUDE * std::sin(2 * M_PI * 1000.0 * i / 22050);
        values[i] =
            static_cast<std::uint16_t>(static_cast<int>(std::lround(wave * 32767)) ^ 0x8000);
    }
    const double own = AMPLITUDE * 32767 / std::sqrt(2.0);
    const double master = DIGIVOLUME / 255.0;
    for (const int volume : {255, 50}) {
        play_sample(tone, volume, 127, 1000, TRUE);
        const double heard = rms_while_resting(600);
        stop_sample(tone);
        EXPECT_NEAR(20 * std::log10(heard / own), 20 * std::log10(master * volume / 255.0), 0.5)
            << "dB at volume " << volume;
    }
    destroy_sample(tone);
}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const file_sound_device device;
    if (!device.ok() || !start_allegro_with_timer())
        return 1;
    capture_path = device.written();
    use_full_mix_level();  // as the game starts its sound
    install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr);
    set_volume(DIGIVOLUME, 255);
    const int result = RUN_ALL_TESTS();
    remove_sound();
    return result;
}
END_OF_MAIN()
