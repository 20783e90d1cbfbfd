// Whole frames through the game's own frame step, headless: the weather of the last level,
// and a pondrel that falls asleep, snores and is poked awake with the real mouse variables.
#include "frame/frame.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "flow/run.h"
#include "player/idle.h"
#include "support/fixture_assets.h"
#include "support/recording_seam.h"

namespace {

constexpr int LAST_LEVEL = LEVEL_COUNT - 1;

class WholeFrameTest : public testing::Test {
protected:
    void SetUp() override
    {
        release_mouse();
        timer = 6000;
        g->assets = fixture.catalogue;
        g->display = create_bitmap(SCREENWIDTH, SCREENHEIGHT);
        load_layouts(g->map);
    }
    void TearDown() override
    {
        release_mouse();
        destroy_bitmap(g->display);
    }
    static void release_mouse()
    {
        mouse_b = 0;
        mouse_x = 0;
        mouse_y = 0;
    }
    void start_level(int level)
    {
        g->run.level = level;
        start_attempt(*g);
    }
    // One frame on the current tick, then the clock moves on by one tick.
    void frame()
    {
        run_frame(*g);
        timer++;
    }
    int count_on_display(int colour) const
    {
        int count = 0;
        for (int y = 0; y < SCREENHEIGHT; y++)
            for (int x = 0; x < SCREENWIDTH; x++)
                count += getpixel(g->display, x, y) == colour;
        return count;
    }

    fixture_assets fixture;
    recording_seam seam;
    std::unique_ptr<game> g = std::make_unique<game>();
};

// A seed after which a flash asks for the thunder's volume and re-arms the count to 1.
unsigned seed_rearming_to_one()
{
    for (unsigned seed = 1;; seed++) {
        srand(seed);
        rand();
        if (rand() % 300 + 1 == 1)
            return seed;
    }
}

TEST_F(WholeFrameTest, TheLastLevelRainsAndFlashesYellowWithItsThunder)
{
    start_level(LAST_LEVEL);
    g->attempt.lightning_timer = 5;
    frame();
    const int yellow = makecol(255, 252, 0);
    EXPECT_GT(count_on_display(makecol(200, 200, 200)), 0) << "near rain";
    EXPECT_GT(count_on_display(makecol(175, 175, 175)), 0) << "far rain";
    EXPECT_EQ(count_on_display(yellow), 0);
    EXPECT_EQ(seam.plays(fixture.catalogue.lightningsound), 0);

    // A flash that draws a wait of 1 is followed by the next only 20 frames later, never
    // sooner: more than three flashes a second are unsafe to look at.
    const unsigned seed = seed_rearming_to_one();
    srand(seed);
    const int asked = 50 + rand() % 255;
    g->attempt.lightning_timer = 0;
    srand(seed);
    frame();
    EXPECT_GT(count_on_display(yellow), 10000) << "the sky behind the tiles turns yellow";
    auto thunder = seam.of("play");
    ASSERT_EQ(thunder.size(), 1u);
    EXPECT_EQ(thunder[0].subject, fixture.catalogue.lightningsound);
    EXPECT_EQ(thunder[0].value, std::min(asked, 255));
    // Re-armed to 20, then lowered at the frame's end.
    EXPECT_EQ(g->attempt.lightning_timer, 19);

    for (int wait = 1; wait < 20; wait++)
        frame();
    EXPECT_EQ(count_on_display(yellow), 0);
    EXPECT_EQ(seam.plays(fixture.catalogue.lightningsound), 1);
    frame();
    EXPECT_GT(count_on_display(yellow), 10000);
    EXPECT_EQ(seam.plays(fixture.catalogue.lightningsound), 2);
}

TEST_F(WholeFrameTest, ASleeperSnoresEveryThreeSecondsUntilAClickWakesIt)
{
    start_level(0);
    // Sleep comes on the 601st still frame; it may take a few frames to land first.
    while (idle_state_of(g->attempt.idle_time) != idle_state::asleep)
        frame();
    seam.events.clear();  // the landing
    for (int i = 0; i < 400; i++)
        frame();
    const auto snores = seam.of("play");
    ASSERT_GE(snores.size(), 2u);
    for (const sound_event& snore : snores) {
        EXPECT_EQ(snore.subject, fixture.catalogue.snoresound);
        EXPECT_EQ(snore.value, 50);
        EXPECT_EQ(snore.tick % 180, 0u);
    }

    // A click in the middle of the standing picture on the screen.
    seam.events.clear();
    mouse_b = 1;
    mouse_x = g->attempt.pondrel_x + g->screenscroll_h + FIXTURE_PONDREL_W / 2;
    mouse_y = g->attempt.pondrel_y + FIXTURE_PONDREL_H / 2;
    frame();
    release_mouse();
    ASSERT_EQ(seam.events.size(), 2u);
    EXPECT_EQ(seam.events[0].what, "stop");
    EXPECT_EQ(seam.events[0].subject, fixture.catalogue.snoresound);
    EXPECT_EQ(seam.events[1].subject, fixture.catalogue.pokesound);
    EXPECT_EQ(g->attempt.idle_time, 301);

    // Asleep again 300 frames later; the next snore is the first multiple of 180 after that.
    const unsigned poked = timer - 1;
    const unsigned asleep_again = poked + 300;
    const unsigned next_snore = (asleep_again + 179) / 180 * 180;
    while (timer <= next_snore)
        frame();
    const auto after = seam.of("play");
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[1].subject, fixture.catalogue.snoresound);
    EXPECT_EQ(after[1].tick, next_snore);
}

}  // namespace
