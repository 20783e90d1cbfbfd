/*
 * Tests how a run and its attempts are started, paced and ended. The tests cover start_run's
 * resets, play_time_text's format and start_attempt's card, rest and level tune. They also cover
 * the attempt loop's one frame a tick and play_run or end_run across deaths, game over and the
 * last exit. RunTest starts a run with gamestart set before each test. The tests schedule inputs
 * on a game_stage and inspect the recorded sound events, the wait counts and snapshots of the
 * cards.
 */
#include "flow/run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "frame/frame.h"
#include "presentation/screens.h"
#include "support/game_stage.h"

namespace {

class RunTest : public testing::Test {
protected:
    void SetUp() override
    {
        start_run(g.run, g.flow);
        g.flow.gamestart = 1;  // as the title leaves it
    }
    game_stage stage;
    game& g = *stage.g;
};

std::string lives_text(int lives)
{
    return "x " + std::to_string(lives);
}

}  // namespace

TEST(RunStart, ThreeLivesOrThirtyOnceTheCodeWasTyped)
{
    flow_state flow;
    run_state run;
    // Every field is first set away from its start value so that each reset is visible.
    run.lives = 0;
    run.level = 5;
    run.score_timer = 999;
    run.checkpoint = run.carrot_collected = true;
    run.movement_timer = run.jump_timer = run.animtimer = run.cloudtimer = 77;
    start_run(run, flow);
    EXPECT_EQ(run.lives, 3);
    EXPECT_EQ(run.level, 0);
    EXPECT_EQ(run.score_timer, 0);
    EXPECT_FALSE(run.checkpoint);
    EXPECT_FALSE(run.carrot_collected);
    EXPECT_EQ(run.animtimer, 0);
    EXPECT_EQ(run.movement_timer, 10);
    EXPECT_EQ(run.jump_timer, 5);
    EXPECT_EQ(run.cloudtimer, 0);
    // With cheating set, the same call gives 30 lives instead of 3.
    flow.cheating = 1;
    start_run(run, flow);
    EXPECT_EQ(run.lives, 30);
}

TEST(PlayTime, WholeSecondsMinutesAndHoursOfSixtyFramesASecond)
{
    const struct {
        int frames;
        const char* shown;
    } cases[] = {
        {0, "00:00:00"},    {59, "00:00:00"},     {60, "00:00:01"},     {3599, "00:00:59"},
        {3600, "00:01:00"}, {215999, "00:59:59"}, {216000, "01:00:00"}, {100 * 216000, "100:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(play_time_text(c.frames), c.shown) << c.frames << " frames";
}

TEST_F(RunTest, AnAttemptShowsItsCardRestsThenStartsTheLevelTuneWithOneFrameDue)
{
    g.run.level = 2;
    g.run.lives = 7;
    // The leftover notice and idle time are set so the checks below can see that start_attempt
    // clears them.
    g.attempt.notice_text = "1-UP!";
    g.attempt.notice_timer = 12;
    g.attempt.idle_time = 700;
    BITMAP* card = nullptr;
    // watch runs each tick; the first snapshot is taken while the card is on the display.
    stage.watch = [&](unsigned) {
        if (!card)
            card = stage.snapshot();
    };
    start_attempt(g);

    EXPECT_EQ(stage.seam.cues(), (std::vector<std::string>{"rest", "read", "start", "loop"}));
    EXPECT_EQ(stage.seam.of("rest")[0].value, 1500);
    EXPECT_EQ(stage.seam.of("read")[0].subject, g.assets.leveltune[2]);
    EXPECT_EQ(stage.seam.of("read")[0].value, 75000);
    EXPECT_EQ(stage.seam.of("start")[0].value, 0);
    EXPECT_EQ(stage.seam.of("loop")[0].value, 1) << "the level tune repeats";
    // other_timer one behind timer leaves exactly one frame due, so the ticks spent on the card
    // are not played.
    EXPECT_EQ(other_timer, timer.load() - 1) << "the card's time is not caught up";
    EXPECT_TRUE(g.attempt.notice_text.empty());
    EXPECT_EQ(g.attempt.notice_timer, 0);
    EXPECT_EQ(g.attempt.idle_time, 0);
    // The lightning timer is given a value from 1 to 300.
    EXPECT_GE(g.attempt.lightning_timer, 1);
    EXPECT_LE(g.attempt.lightning_timer, 300);

    ASSERT_NE(card, nullptr);
    EXPECT_EQ(getpixel(card, 5, 5), makecol(100, 100, 100));
    EXPECT_EQ(getpixel(card, 321, 301), makecol(230, 120, 40)) << "the pondrel at (320, 300)";
    EXPECT_TRUE(stage.shows_text(card, 420, 350, lives_text(7)));
    EXPECT_TRUE(stage.shows_text(card, 270, 150, "LEVEL 3", 2));
    // (669, 249) is the last pixel of a 400 by 100 area from (270, 150), where the level text
    // begins.
    EXPECT_EQ(getpixel(card, 669, 249), makecol(100, 100, 100)) << "the whole 400 x 100 drawn";
}

TEST_F(RunTest, AfterADeathTheAttemptStartsAtTheCheckpointOnceTouched)
{
    for (bool checkpoint : {false, true}) {
        g.run.checkpoint = checkpoint;
        start_attempt(g);
        // start_position picks the checkpoint only when the flag is set.
        const world_point expected = start_position(g.map, 0, checkpoint);
        EXPECT_EQ(g.attempt.pondrel_x, expected.x) << checkpoint;
        EXPECT_EQ(g.attempt.pondrel_y, expected.y) << checkpoint;
    }
    // The two starts differ, so the loop above really tells them apart.
    EXPECT_NE(start_position(g.map, 0, true).x, start_position(g.map, 0, false).x);
}

TEST_F(RunTest, TheAttemptLoopRunsAFrameATickAndWaitsOnlyWhenNoneIsDue)
{
    start_attempt(g);
    stage.count_from_now();
    stage.after(20, [&] { stage.close_window(); });
    play_attempt(g);
    // Twenty ticks give twenty frames: the one due at the start, then one for each tick after it.
    EXPECT_EQ(g.run.score_timer, 20) << "one frame due at the start, then one per tick";
    // Every one of the 20 waits happened with no frame due.
    EXPECT_EQ(stage.seam.waits, 20);
    EXPECT_EQ(stage.seam.waits_with_frame_due, 0);
}

// With the clock ticking on its own thread, as the real one does, ticks also come while the
// between-frame tests run: the loop must then run those frames, not wait.
TEST_F(RunTest, ATickThatCameDuringTheBetweenFrameTestsIsNotWaitedFor)
{
    start_attempt(g);
    std::atomic<bool> done{false};
    // The clock thread gives up to 2000 ticks, 100 microseconds apart, then asks for exit.
    std::thread ticking([&] {
        for (int i = 0; i < 2000 && !done; i++) {
            timer++;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        exit_request = 1;
    });
    play_attempt(g);
    // done stops the clock thread early if the attempt loop has already returned.
    done = true;
    ticking.join();
    EXPECT_EQ(stage.seam.waits_with_frame_due, 0);
    EXPECT_GT(g.run.score_timer, 100);
}

TEST_F(RunTest, ClosingTheWindowDuringTheIntroCardEndsTheRunAfterTheRest)
{
    stage.after(10, [&] { stage.close_window(); });
    play_run(g);
    EXPECT_EQ(stage.seam.of("rest").size(), 1u);
    EXPECT_EQ(stage.seam.of("rest")[0].value, 1500) << "the rest runs to its end";
    EXPECT_EQ(g.run.score_timer, 0) << "no frame of the attempt ran";
    EXPECT_EQ(stage.seam.waits, 0) << "no card waited";
    // The single read is the level tune's; the closed window skips any card tune.
    EXPECT_EQ(stage.seam.of("read").size(), 1u) << "the level tune, and no card's tune";
}

// Three falls: each intro card shows one life less, and the last life lost goes straight to
// the game-over card with its tune.
TEST_F(RunTest, DeathsCostALifeEachAndTheLastShowsTheGameOverCard)
{
    std::vector<BITMAP*> intro_cards;
    std::size_t rests_seen = 0;
    // A new rest of 1500 marks an intro card, which is snapshotted once per rest.
    stage.watch = [&](unsigned) {
        const auto rests = stage.seam.of("rest");
        if (rests.size() != rests_seen && rests.back().value == 1500)
            intro_cards.push_back(stage.snapshot());
        rests_seen = rests.size();
    };
    // Each fall waits until play is under way again, so the three falls land in three attempts.
    for (int death = 0; death < 3; death++)
        stage.then([&] { return stage.playing(); }, [&] { stage.fall_out(); });
    stage.then([&] { return stage.on_card(); }, [&] { stage.snapshot(); });
    stage.after(10, [&] { stage.hold(KEY_ENTER, 3); });
    play_run(g);

    EXPECT_EQ(g.run.lives, 0);
    ASSERT_EQ(intro_cards.size(), 3u) << "no intro card after the last life";
    for (int i = 0; i < 3; i++) {
        EXPECT_TRUE(stage.shows_text(intro_cards[i], 420, 350, lives_text(3 - i))) << i;
        EXPECT_TRUE(stage.shows_text(intro_cards[i], 270, 150, "LEVEL 1", 2)) << i;
    }
    const auto reads = stage.seam.of("read");
    // Three level tunes, one per attempt, then the game-over tune.
    ASSERT_EQ(reads.size(), 4u);
    EXPECT_EQ(reads[3].subject, g.assets.gameovertune);
    EXPECT_EQ(reads[3].value, 10000);
    EXPECT_EQ(stage.seam.of("loop").back().value, 0) << "played once";
    BITMAP* card = stage.snapshots.back();
    EXPECT_EQ(getpixel(card, 5, 5), makecol(100, 100, 100));
    EXPECT_TRUE(stage.shows_text(card, 230, 230, "GAME OVER", 2));
    EXPECT_EQ(g.flow.gamestart, 0) << "the press on the card leads back to the title";
    EXPECT_EQ(stage.seam.plays(g.assets.blipsound), 1);
    // The last tune cue is a stop, made when the card is dismissed.
    EXPECT_EQ(stage.seam.cues({"rest", "play", "read", "start", "loop"}).back(), "tune_stop")
        << "the card's tune stops when it is dismissed";
}

TEST_F(RunTest, TheFifthExitShowsTheEndingCardWithThePlayTimeAndTheCredits)
{
    // Level 5 of a run that has already lasted 3 h 25 min 7 s less a frame.
    const int frames_before = 3 * 216000 + 25 * 3600 + 7 * 60 - 1;
    g.run.level = 4;
    stage.then([&] { return stage.playing(); }, [&] { stage.walk_into_exit(); });
    stage.then([&] { return stage.on_card(); }, [&] { stage.snapshot(); });
    stage.after(5, [&] { stage.hold(KEY_ENTER, 3); });
    start_attempt(g);
    g.run.score_timer = frames_before;
    play_attempt(g);
    // end_run shows the ending card after play_attempt returns from the fifth exit.
    end_run(g);

    EXPECT_EQ(g.run.level, 5);
    EXPECT_GT(g.run.score_timer, frames_before) << "the frames of level 5 counted";
    const auto reads = stage.seam.of("read");
    EXPECT_EQ(reads.back().subject, g.assets.creditstune);
    EXPECT_EQ(reads.back().value, 10000);
    EXPECT_EQ(stage.seam.of("loop").back().value, 1) << "the credits tune repeats";
    ASSERT_FALSE(stage.snapshots.empty());
    BITMAP* card = stage.snapshots[0];
    const std::string time = "YOUR TIME - " + play_time_text(g.run.score_timer);
    for (const auto& [y, text] :
         std::vector<std::pair<int, std::string>>{{170, "THANK YOU FOR PLAYING!"},
                                                  {220, time},
                                                  {420, "Game created by the Quindle team"},
                                                  {470, "Music by the Quindle team"},
                                                  {520, "Sounds by the Quindle team"}}) {
        const int x = SCREENWIDTH / 2 - text_length(g.assets.blockfont, text.c_str()) / 2;
        EXPECT_TRUE(stage.shows_text(card, x, y, text)) << text;
    }
    // Only the hours and minutes are fixed, since the seconds depend on how many frames level 5
    // took.
    EXPECT_EQ(play_time_text(g.run.score_timer).substr(0, 6), "03:25:");
    EXPECT_EQ(g.flow.gamestart, 0);
}
