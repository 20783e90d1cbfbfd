#include "frame/frame.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "support/fixture_assets.h"
#include "support/recording_seam.h"

namespace {

// A game on memory bitmaps with the fixture pictures and an empty level to fill by hand.
class FrameTest : public testing::Test {
protected:
    void SetUp() override
    {
        exit_request = 0;
        timer = 1000;
        other_timer = timer - 1;
        std::memset(const_cast<char*>(key), 0, KEY_MAX);
        g->assets = assets.catalogue;
        // No cloud in front of what these tests look at.
        clear_to_color(g->assets.cloud, bitmap_mask_color(g->assets.cloud));
        g->display = create_bitmap(SCREENWIDTH, SCREENHEIGHT);
        g->attempt.pondrel_x = 200;
        g->attempt.pondrel_y = 14 * TILE_SIZE - FIXTURE_PONDREL_H;
        for (int column = 0; column < MAP_COLUMNS; column++)
            put(14, column, TILE_BLOCK);
    }
    void TearDown() override
    {
        destroy_bitmap(g->display);
        exit_request = 0;
    }
    void put(int row, int column, int code) { g->map.cells[0][row][column] = code; }
    int shown(int x, int y) const { return getpixel(g->display, x, y); }

    fixture_assets assets;
    recording_seam seam;
    std::unique_ptr<game> g = std::make_unique<game>();
};

// The fixture pictures' colours, asked for once the colour depth is set.
struct fixture_colour {
    int r, g, b;
    int shown() const { return makecol(r, g, b); }
};
constexpr fixture_colour pondrel_standing{230, 120, 40};
constexpr fixture_colour pondrel_jumping{240, 140, 60};
constexpr fixture_colour pondrel_ducking{200, 100, 20};
constexpr fixture_colour flower_colour{230, 60, 160};
constexpr fixture_colour carrot_colour{250, 130, 0};
constexpr fixture_colour text_white{255, 255, 255};

}  // namespace

TEST_F(FrameTest, EveryDueTickRunsAndShowsItsOwnFrame)
{
    run_due_frames(*g);
    const int score_before = g->run.score_timer;
    timer += 30;  // a stall of half a second
    clear_to_color(g->display, makecol(1, 2, 3));
    EXPECT_EQ(run_due_frames(*g), 30);
    EXPECT_EQ(g->run.score_timer, score_before + 30);
    EXPECT_EQ(other_timer, timer.load()) << "the frame count catches up with the ticks, not past";
    EXPECT_NE(shown(10, 10), makecol(1, 2, 3)) << "the frames were shown";
}

// A stopped process (a laptop's sleep, a debugger) gets every missed tick at once when it goes
// on: half a second of them is played, the rest pass unplayed as a pause's ticks do.
TEST_F(FrameTest, ALongStallPlaysOnlyItsLastHalfSecond)
{
    for (unsigned stall : {31u, 3544u, 60u * 60 * 60 * 8}) {
        run_due_frames(*g);
        const int score_before = g->run.score_timer;
        timer += stall;
        EXPECT_EQ(run_due_frames(*g), MAX_CATCH_UP_FRAMES) << "a stall of " << stall << " ticks";
        EXPECT_EQ(g->run.score_timer, score_before + MAX_CATCH_UP_FRAMES);
        EXPECT_EQ(other_timer, timer.load());
    }
}

TEST_F(FrameTest, TheFrameCountNeverPassesTheTickCount)
{
    for (int batch : {0, 1, 3, 0, 7, 2}) {
        timer += batch;
        run_due_frames(*g);
        EXPECT_EQ(other_timer, timer.load());
    }
}

TEST_F(FrameTest, AClockStartedAtZeroOrWrappingRoundStillRunsItsFrames)
{
    for (unsigned start : {0u, 0xFFFFFFFEu}) {
        timer = start;
        other_timer = start - 1;  // "-1" at the very first tick
        EXPECT_EQ(run_due_frames(*g), 1) << "start " << start;
        timer += 3;
        EXPECT_EQ(run_due_frames(*g), 3) << "start " << start;
    }
}

TEST_F(FrameTest, ClosingTheWindowStopsTheFramesAtTheNextFrame)
{
    timer += 10;
    exit_request = 1;
    EXPECT_EQ(run_due_frames(*g), 0);
}

// The pondrel is drawn where this frame moved it, in the view the camera took for it.
TEST_F(FrameTest, MovesFirstThenTheCameraThenDraws)
{
    g->attempt.pondrel_x = 1000;
    g->attempt.pondrel_y = 100;
    g->attempt.falling = true;
    g->attempt.pondrel_v_velocity = 4;
    g->screenscroll_h = 0;
    play_frame(*g, controls{});
    const int x = g->attempt.pondrel_x + g->screenscroll_h;
    ASSERT_GT(g->attempt.pondrel_y, 100) << "the pondrel fell";
    ASSERT_LT(g->screenscroll_h, 0) << "the camera followed";
    EXPECT_EQ(shown(x + 22, g->attempt.pondrel_y + 24), pondrel_jumping.shown());
    EXPECT_NE(shown(x + 22, 100), pondrel_jumping.shown()) << "drawn before it moved";
}

// Flowers stand in front of the pondrel; a carrot taken in a frame is still shown in it, and
// its notice appears from the next frame on, once the counters and the copy have run.
TEST_F(FrameTest, DrawsFlowersInFrontAndTakesPickupsAfterTheDrawing)
{
    const int column = 5;
    put(13, column, TILE_CARROT);
    put(13, column + 1, TILE_FLOWER);
    g->attempt.pondrel_x = column * TILE_SIZE + 10;
    const int lives = g->run.lives;

    play_frame(*g, controls{});
    const int top = g->attempt.pondrel_y;
    EXPECT_EQ(shown((column + 1) * TILE_SIZE + 5, top + 24), flower_colour.shown())
        << "flower over the pondrel";
    EXPECT_EQ(shown(column * TILE_SIZE + 25, top + 24), pondrel_standing.shown());
    EXPECT_EQ(shown(column * TILE_SIZE + 5, 13 * TILE_SIZE - 20), carrot_colour.shown())
        << "the carrot is shown in the frame that takes it";
    EXPECT_EQ(g->run.lives, lives + 1);
    EXPECT_EQ(g->run.score_timer, 1) << "the counters ran";

    auto white_pixels = [&] {
        int count = 0;
        // The notice stands 20 pixels above the carrot's cell, over the pondrel's head.
        for (int y = 13 * TILE_SIZE - 40; y < 13 * TILE_SIZE - 8; y++)
            for (int x = 0; x < SCREENWIDTH; x++)
                count += shown(x, y) == text_white.shown();
        return count;
    };
    EXPECT_EQ(white_pixels(), 0) << "the notice is raised after this frame's drawing";
    play_frame(*g, controls{});
    EXPECT_GT(white_pixels(), 0) << "the next frame shows the notice";
    EXPECT_NE(shown(column * TILE_SIZE + 5, 13 * TILE_SIZE - 20), carrot_colour.shown())
        << "and no carrot";
}

TEST_F(FrameTest, RunFrameTakesTheControlsFromTheKeyboard)
{
    key[KEY_DOWN] = 1;
    run_frame(*g);
    key[KEY_DOWN] = 0;
    EXPECT_TRUE(g->held.down);
    EXPECT_EQ(shown(g->attempt.pondrel_x + 22, g->attempt.pondrel_y + 24), pondrel_ducking.shown())
        << "the ducking picture";
}

TEST(FrameCounters, AdvanceInTheirOrderOnTheLiveTick)
{
    struct counter_case {
        int speed;
        unsigned tick;
        int animtimer, cloudtimer;
    };
    // animtimer steps when the tick is a multiple of 10 / speed; cloudtimer on multiples of 120.
    const counter_case cases[] = {
        {1, 10, 1, 0},  {1, 15, 0, 0},  {2, 15, 1, 0}, {2, 16, 0, 0},
        {1, 120, 1, 1}, {2, 125, 1, 0}, {1, 0, 1, 1},  {1, 121, 0, 0},
    };
    for (const counter_case& c : cases) {
        run_state run;
        attempt_state attempt;
        attempt.pondrel_speed = c.speed;
        attempt.lightning_timer = 7;
        other_timer = 41;
        advance_frame_counters(run, attempt, c.tick);
        EXPECT_EQ(run.animtimer, c.animtimer) << "speed " << c.speed << " tick " << c.tick;
        EXPECT_EQ(run.cloudtimer, c.cloudtimer) << "tick " << c.tick;
        EXPECT_EQ(other_timer, 42u);
        EXPECT_EQ(attempt.lightning_timer, 6);
        EXPECT_EQ(run.score_timer, 1);
        EXPECT_EQ(run.movement_timer, 11);
        EXPECT_EQ(run.jump_timer, 6);
    }
}

TEST(FrameCounters, FramesOfOneBatchReadingTheSameTickEachAdvanceTheAnimation)
{
    run_state run;
    attempt_state attempt;
    for (int frame = 0; frame < 3; frame++)
        advance_frame_counters(run, attempt, 20);
    EXPECT_EQ(run.animtimer, 3);
}
