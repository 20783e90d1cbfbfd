/*
 * Tests how standing still raises the pondrel's idle count through drowsy to asleep, and how a
 * sleeper is woken. Each frame adds one to the count while the pondrel is still, and a step resets
 * it to 0. idle_state_of maps the count to a state. A click inside the standing picture's box, or
 * wake_by_lightning, drops an asleep count to 301 and stops the snore. Clicks are given in screen
 * coordinates, so point_at adds the camera's horizontal offset.
 */
#include <allegro.h>
#include <gtest/gtest.h>

#include "pondrel_stage.h"

namespace {

constexpr int FLOOR_ROW = 14;
constexpr int W = FIXTURE_PONDREL_W;
constexpr int H = FIXTURE_PONDREL_H;

struct idle : testing::Test {
    pondrel_stage stage;
    attempt_state& p = stage.attempt;
    const asset_catalogue& a = stage.assets;

    void SetUp() override { stage.floor(FLOOR_ROW); }
    // The pointer on the screen, at (dx, dy) from the standing picture's top-left corner.
    void point_at(int dx, int dy)
    {
        // With the pondrel at x 1300 and the offset at -900, this gives screen x 400. The y
        // coordinate takes no offset.
        stage.held.pointer_x = p.pondrel_x + stage.screenscroll_h + dx;
        stage.held.pointer_y = p.pondrel_y + dy;
    }
};

TEST(idle_states, thresholds_of_drowsy_and_asleep)
{
    // Up to 300 is awake, 301 to 600 is drowsy, and 601 or more is asleep.
    const struct {
        int idle_time;
        idle_state state;
    } cases[] = {{0, idle_state::awake},    {300, idle_state::awake},
                 {301, idle_state::drowsy}, {600, idle_state::drowsy},
                 {601, idle_state::asleep}, {100000, idle_state::asleep}};
    for (const auto& c : cases)
        EXPECT_EQ(idle_state_of(c.idle_time), c.state) << c.idle_time;
}

TEST_F(idle, standing_still_grows_drowsy_after_300_frames_and_sleeps_after_600)
{
    stage.stand_on(FLOOR_ROW, 220);
    stage.frames(300);
    EXPECT_EQ(idle_state_of(p.idle_time), idle_state::awake);
    stage.frame();
    EXPECT_EQ(idle_state_of(p.idle_time), idle_state::drowsy);
    stage.frames(299);
    EXPECT_EQ(idle_state_of(p.idle_time), idle_state::drowsy);
    stage.frame();
    EXPECT_EQ(idle_state_of(p.idle_time), idle_state::asleep);

    // Any step wakes it fully.
    stage.held.right = true;
    stage.frames(10);
    EXPECT_EQ(p.idle_time, 0);
}

TEST_F(idle, ducking_never_sleeps)
{
    stage.stand_on(FLOOR_ROW, 220);
    stage.held.down = true;
    // The count must be 0 on every frame, not just the last, so each of the 700 frames is checked.
    for (int frame = 0; frame < 700; frame++) {
        stage.frame();
        ASSERT_EQ(p.idle_time, 0) << "frame " << frame;
    }
}

TEST_F(idle, pushing_against_a_wall_falls_asleep)
{
    // A block at x 320 to 359 stops the walk from x 220. With the speed held at 0 the count runs
    // on, though right is held.
    stage.put(FLOOR_ROW - 1, 8, TILE_BLOCK);
    stage.stand_on(FLOOR_ROW, 220);
    stage.held.right = true;
    stage.frames(700);
    EXPECT_EQ(p.pondrel_h_velocity, 0);
    EXPECT_EQ(idle_state_of(p.idle_time), idle_state::asleep);
}

// One frame with the button down and the pointer at (dx, dy) from the picture's corner; the
// idle count before the frame, which the frame's own count raises by one.
struct poke_case {
    const char* name;
    int idle_before;
    int dx, dy;
    bool button;
    bool pokes;
};

TEST_F(idle, a_click_pokes_only_a_sleeper_strictly_inside_the_standing_picture)
{
    // A count of 600 becomes 601 in the frame and is poked, while 599 becomes only 600. In the
    // box, column 0 and row 0 miss, W - 1 and H - 1 hit, and W and H lie outside.
    const poke_case cases[] = {
        {"asleep, middle", 700, W / 2, H / 2, true, true},
        {"just asleep this frame", 600, W / 2, H / 2, true, true},
        {"drowsy", 599, W / 2, H / 2, true, false},
        {"drowsy, just woken", 301, W / 2, H / 2, true, false},
        {"button up", 700, W / 2, H / 2, false, false},
        {"leftmost column", 700, 0, H / 2, true, false},
        {"second column", 700, 1, H / 2, true, true},
        {"last column", 700, W - 1, H / 2, true, true},
        {"right of the picture", 700, W, H / 2, true, false},
        {"top row", 700, W / 2, 0, true, false},
        {"second row", 700, W / 2, 1, true, true},
        {"last row", 700, W / 2, H - 1, true, true},
        {"below the picture", 700, W / 2, H, true, false},
        {"far away", 700, -300, 100, true, false},
    };
    // Far into the level, so the camera's offset counts: the picture is at screen x 400.
    stage.stand_on(FLOOR_ROW, 1300);
    stage.frame();
    ASSERT_EQ(stage.screenscroll_h, -900);
    for (const poke_case& c : cases) {
        SCOPED_TRACE(c.name);
        stage.seam.events.clear();
        // The count and pointer are set before each frame, so the cases stay independent on the
        // shared stage.
        p.idle_time = c.idle_before;
        stage.held.left_button = c.button;
        point_at(c.dx, c.dy);
        stage.frame();
        if (c.pokes) {
            // A poke sets the count to 301, just drowsy, after stopping the snore and playing the
            // poke sound at 255.
            EXPECT_EQ(p.idle_time, 301);
            ASSERT_EQ(stage.seam.events.size(), 2u);
            EXPECT_EQ(stage.seam.events[0].what, "stop");
            EXPECT_EQ(stage.seam.events[0].subject, a.snoresound);
            EXPECT_EQ(stage.seam.events[1].what, "play");
            EXPECT_EQ(stage.seam.events[1].subject, a.pokesound);
            EXPECT_EQ(stage.seam.events[1].value, 255);
        } else {
            EXPECT_EQ(p.idle_time, c.idle_before + 1);
            EXPECT_EQ(stage.seam.plays(a.pokesound), 0);
            EXPECT_TRUE(stage.seam.of("stop").empty());
        }
    }
}

TEST_F(idle, the_poke_uses_the_standing_pictures_box_whatever_is_drawn)
{
    // A wider sleeping picture does not widen the box.
    BITMAP* wide = create_bitmap(W + 20, H);
    BITMAP* sleeping = stage.fixture.catalogue.pondrel_sleep;
    stage.fixture.catalogue.pondrel_sleep = wide;
    stage.stand_on(FLOOR_ROW, 220);
    p.idle_time = 700;
    stage.held.left_button = true;
    point_at(W + 5, H / 2);
    stage.frame();
    EXPECT_EQ(stage.seam.plays(a.pokesound), 0);
    // The old picture is put back before destroy_bitmap, so the catalogue never holds the freed
    // bitmap.
    stage.fixture.catalogue.pondrel_sleep = sleeping;
    destroy_bitmap(wide);
}

TEST_F(idle, holding_the_button_pokes_once_until_the_pondrel_sleeps_again)
{
    stage.stand_on(FLOOR_ROW, 220);
    p.idle_time = 700;
    stage.held.left_button = true;
    point_at(W / 2, H / 2);
    stage.frame();
    EXPECT_EQ(p.idle_time, 301);
    // The button stays down, but a drowsy pondrel is not poked, so the count climbs from 301 to
    // 600 with no second poke.
    stage.frames(299);
    EXPECT_EQ(stage.seam.plays(a.pokesound), 1);
    EXPECT_EQ(p.idle_time, 600);
    // The 300th still frame puts it to sleep again, and the held button pokes it at once.
    stage.frame();
    EXPECT_EQ(stage.seam.plays(a.pokesound), 2);
    EXPECT_EQ(p.idle_time, 301);
}

TEST(lightning_wake_up, only_a_sleeper_wakes_and_only_the_snore_stops)
{
    fixture_assets fixture;
    recording_seam seam;
    const struct {
        int idle_time, after;
    } cases[] = {{0, 0}, {301, 301}, {600, 600}, {601, 301}, {9000, 301}};
    for (const auto& c : cases) {
        seam.events.clear();
        attempt_state attempt;
        attempt.idle_time = c.idle_time;
        wake_by_lightning(attempt, fixture.catalogue);
        EXPECT_EQ(attempt.idle_time, c.after) << c.idle_time;
        const bool woke = c.after != c.idle_time;
        ASSERT_EQ(seam.events.size(), woke ? 1u : 0u) << c.idle_time;
        if (woke) {
            EXPECT_EQ(seam.events[0].what, "stop");
            EXPECT_EQ(seam.events[0].subject, fixture.catalogue.snoresound);
        }
    }
}

}  // namespace
