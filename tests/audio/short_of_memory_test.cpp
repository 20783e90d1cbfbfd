// Short of memory, the music plays silent and says so once; the game goes on. Memory is
// refused by this program's own operator new (refused_allocations.h), or by a real limit on
// the address space in a process of its own.
#include <gtest/gtest.h>

#include <allegro.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "audio/music_player.h"
#include "audio/sound_trouble.h"
#include "audio/tune_library.h"
#include "refused_allocations.h"
#include "support/music_probe.h"
#include "unit/audio/music_test_clock.h"
#include "unit/audio/tiny_module.h"

namespace {

const char* const TUNE_LINE = "quindle: not enough memory for a tune; it plays silent\n";

const module_shape shape{1, 16, 2};

class short_of_memory : public testing::Test {
protected:
    void SetUp() override { forget_told_sound_troubles(); }
    void TearDown() override { allow_allocations(); }

    std::vector<unsigned char> tune = make_test_module(shape);
    void read() { music_read(tune.data(), static_cast<int>(tune.size())); }
};

TEST_F(short_of_memory, a_tune_refused_its_memory_plays_silent_and_the_next_one_plays)
{
    music_test_clock clock;
    const struct {
        const char* name;
        std::size_t refused_from;
    } cases[] = {
        {"its rendered sound", 1u << 20},
        {"every allocation", 1},
    };
    testing::internal::CaptureStderr();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        refuse_allocations_from(c.refused_from);
        read();
        const int refused = refused_allocations();
        allow_allocations();
        EXPECT_GT(refused, 0);
        EXPECT_EQ(music_tune_frames(), 0);
        music_start(0);
        music_set_loop(true);
        clock.advance_hundredths(10);
        EXPECT_EQ(music_stop(), 0);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), TUNE_LINE) << "said once, for both";

    read();
    EXPECT_EQ(music_tune_frames(), frames_of(shape)) << "memory back: the tune plays";
    music_start(0);
    clock.advance_hundredths(10);
    EXPECT_EQ(music_stop(), 10 * FRAMES_PER_HUNDREDTH);
}

// The worker renders most of a tune after the read has returned; libopenmpt allocates as it
// renders, at the latest where the pass runs on into the next.
TEST_F(short_of_memory, a_tune_whose_rendering_runs_short_turns_silent_and_the_wait_ends)
{
    tune_library library(44100);
    testing::internal::CaptureStderr();
    refuse_allocations_off_this_thread();  // before the read: the worker starts at once
    rendered_tune* rendered = library.read(tune.data(), tune.size());
    ASSERT_NE(rendered, nullptr);
    library.wait_rendered(*rendered, rendered->total_frames());
    const int refused = refused_allocations();
    allow_allocations();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), TUNE_LINE);
    ASSERT_GT(refused, 0) << "the worker asked for no memory: nothing was tried";

    const auto* data = static_cast<const std::uint16_t*>(rendered->loop_sample->data);
    long sounding = 0;
    for (long i = 0; i < 2 * rendered->total_frames(); ++i)
        sounding += data[i] != 0x8000;
    EXPECT_EQ(sounding, 0) << "the whole tune is silent, not a fragment of it";
}

long address_space_in_use()
{
    std::ifstream status("/proc/self/status");
    std::string field;
    long kilobytes = 0;
    while (status >> field)
        if (field == "VmSize:" && status >> kilobytes)
            break;
    return kilobytes * 1024;
}

// In a process of its own, started afresh: a thread's stack freed earlier would be reused
// without asking for memory.
void open_the_player_with_no_room_for_its_thread()
{
    const rlimit limit{static_cast<rlim_t>(address_space_in_use() + (2 << 20)), RLIM_INFINITY};
    setrlimit(RLIMIT_AS, &limit);
    music_open(2, 44100);
    const std::vector<unsigned char> tune = make_test_module(shape);
    music_read(tune.data(), static_cast<int>(tune.size()));
    music_start(0);
    const bool silent = music_tune_frames() == 0 && music_stop() == 0;
    music_close();
    // The forked child ends here, its one thread done with the player.
    // NOLINTNEXTLINE(concurrency-mt-unsafe)
    std::exit(silent ? 0 : 1);
}

TEST(short_of_memory_death, a_player_whose_thread_cannot_start_plays_every_tune_silent)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(open_the_player_with_no_room_for_its_thread(), testing::ExitedWithCode(0),
                "^quindle: cannot start the music player \\(Resource temporarily unavailable\\); "
                "the tunes play silent\n$");
}

}  // namespace
