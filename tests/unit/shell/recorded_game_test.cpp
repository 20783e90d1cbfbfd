// A whole game recorded while its clock ticks in bursts, as on a loaded machine, with the focus
// lost and regained, and played back on a steady clock: every screen at every read is the
// recording's, and the playback ends where the recording did.
#include "shell/recording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "flow/program.h"
#include "support/game_stage.h"

namespace {

// The library's 60 Hz clock on another thread, much faster than 60 Hz: steady, or in bursts of
// up to 8 ticks after pauses of up to 3 ms. The window's focus, once lost, comes back 40 ticks
// after the game has learnt of the loss.
class ticker {
public:
    ticker(outside_world& world, bool bursts)
        : thread([=, this, &world] {
              std::mt19937 chance(7);
              unsigned away_for = 0;
              while (!done) {
                  if (bursts && chance() % 8 == 0)
                      std::this_thread::sleep_for(std::chrono::microseconds(chance() % 3000));
                  else
                      std::this_thread::sleep_for(std::chrono::microseconds(150));
                  const unsigned burst = bursts ? 1 + chance() % 8 : 1;
                  for (unsigned i = 0; i < burst; i++)
                      world.tick();
                  away_for = world.focus_away && pause_request ? away_for + burst : 0;
                  if (away_for >= 40)
                      world.set_focus_away(false);
              }
          })
    {
    }
    ~ticker()
    {
        done = true;
        thread.join();
    }

private:
    std::atomic<bool> done{false};
    std::thread thread;
};

// Fixed delays pass at once: the ticker's clock goes on meanwhile all the same.
class quick_delays final : public clock_seam {
public:
    void rest(unsigned) override { std::this_thread::yield(); }
    void wait_for_tick(unsigned) override {}
};

// The player's hands, by the number of the read: the start press on the title, a walk to the
// left with jumps, a run and a duck, another program taking the focus, which pauses the game,
// a start press that resumes it, and the close.
class scripted_hands final : public control_source {
public:
    explicit scripted_hands(outside_world& world) : world(world) {}
    controls read(const joystick_buttons&) override
    {
        const int n = reads++;
        controls held;
        held.start = (n >= 20 && n < 24) || (n >= 700 && n < 704);
        held.left = n > 100 && n < 600;
        held.jump = n % 90 > 70;
        held.run = n > 300 && n < 400;
        held.down = n > 620 && n < 660;
        if (n == 650)
            world.set_focus_away(true);
        if (n == CLOSE_AT)
            world.ask_to_end();
        return held;
    }
    static constexpr int CLOSE_AT = 900;

private:
    outside_world& world;
    int reads = 0;
};

void a_fresh_start()
{
    timer = 0;
    other_timer = 0;
    pause_request = false;
    exit_request = 0;
}

struct played {
    std::vector<std::uint64_t> hashes;
    journey_end end;
    std::string trouble;
    std::size_t reads_used = 0;
    long first_difference = -1;
    bool all_looks_taken = false;
};

journey record_a_game()
{
    game_stage stage;
    a_fresh_start();
    outside_world world;
    scripted_hands hands(world);
    quick_delays delays;
    journey j;
    j.seed = 99;
    control_recorder recorder(hands, stage.g->display);
    recording_clock clock(delays, world, j, recorder.reads);
    use_clock_seam(&clock);
    {
        ticker ticks(world, true);
        std::srand(j.seed);
        run_program(*stage.g);
    }
    use_clock_seam(&stage.seam);
    j.reads = recorder.reads;
    j.shown = recorder.frame_hashes;
    j.end = end_of(stage.g->flow, stage.g->run, stage.g->attempt);
    return j;
}

played play_back(const journey& j)
{
    game_stage stage;
    a_fresh_start();
    outside_world world;
    quick_delays delays;
    control_player player(j.reads, stage.g->display, &j.shown);
    playback_clock clock(delays, world, j, player);
    use_clock_seam(&clock);
    {
        ticker ticks(world, false);
        std::srand(j.seed);
        run_program(*stage.g);
    }
    use_clock_seam(&stage.seam);
    return {player.frame_hashes,     end_of(stage.g->flow, stage.g->run, stage.g->attempt),
            clock.trouble,           player.next,
            player.first_difference, clock.looks_taken() == j.looks.size()};
}

}  // namespace

TEST(RecordedGame, PlaysBackScreenForScreenOnAnotherClock)
{
    const journey j = record_a_game();
    // What made the recording hard to repeat: frames caught up, and the focus lost, which
    // paused the game.
    ASSERT_GT(j.reads.size(), static_cast<std::size_t>(scripted_hands::CLOSE_AT));
    EXPECT_GT(std::count_if(j.looks.begin(), j.looks.end(), [](unsigned t) { return t > 1; }), 10);
    ASSERT_EQ(j.outside.size(), 3u);
    EXPECT_EQ(j.outside[0].what, "lose_focus");
    EXPECT_GT(j.outside[0].read, 650u) << "learnt at a look after it happened";
    EXPECT_EQ(j.outside[2].what, "close");
    EXPECT_NE(j.end.pondrel_x, attempt_state{}.pondrel_x) << "the game got into play";

    journey from_file;
    std::string why;
    ASSERT_TRUE(from_text(to_text(j), from_file, why)) << why;
    const played again = play_back(from_file);
    EXPECT_EQ(again.trouble, "");
    EXPECT_EQ(again.first_difference, -1);
    EXPECT_EQ(again.reads_used, j.reads.size());
    EXPECT_TRUE(again.all_looks_taken);
    EXPECT_EQ(again.end, j.end);
    ASSERT_EQ(again.hashes.size(), j.shown.size());
    for (std::size_t i = 0; i < j.shown.size(); i++)
        ASSERT_EQ(again.hashes[i], j.shown[i]) << "first different screen: read " << i;
}

// Without its clock the same controls go another way, and the playback says where it stopped.
TEST(RecordedGame, PlayedOnATickALookItStopsAtTheFirstDifferentScreen)
{
    journey j = record_a_game();
    std::fill(j.looks.begin(), j.looks.end(), 1u);
    const played again = play_back(j);
    EXPECT_GE(again.first_difference, 0);
    EXPECT_NE(again.trouble.find("differs from the recording"), std::string::npos) << again.trouble;
    EXPECT_LT(again.reads_used, j.reads.size());
}
