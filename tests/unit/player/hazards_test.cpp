/*
 * Tests how a pondrel's attempt ends and what it picks up. hazards() reports going on, death or a
 * finished level from probe points on the pondrel's box. check_pickups() grants the carrot's extra
 * life and sets the checkpoint. Each case builds tiles with put and sets the box's top-left corner
 * with place, then calls the check directly or after running frames. The ending tests also read
 * the events recorded on stage.seam, with the tick each was logged at, and the lives, level and
 * flags in run_state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pondrel_stage.h"

namespace {

constexpr int FLOOR_ROW = 14;

// A tile code to write at a map cell, given as row and column in the order stage.put takes them.
struct cell_and_code {
    int row, column, code;
};

// Each hazard's probe points, on a map holding only the hazard's tiles. The pondrel's box is
// 44 x 48: spikes are probed at x + 20, x + 22, x + 24 (floor and ceiling), x + 30 and
// x + 14 (walls); the hole at the centre (x + 22, y + 24).
TEST(hazard_probes, each_ending_is_found_only_at_its_probe_points)
{
    // One placement: the tiles on an otherwise empty map, the box's top-left corner, and the
    // outcome hazards() must return.
    struct probe_case {
        const char* name;
        std::vector<cell_and_code> tiles;
        int x, y;
        attempt_outcome outcome;
    };
    // Cells are 40 pixels, so column 10 spans x 400 to 439. The floor probe x + 24 reaches 400 at
    // x 376 but only 399 at x 375. The right-pointing spike's x + 30 probe hits at x 370, and the
    // left-pointing one's x + 14 probe hits at x 386. A floor spike kills at y 512, where the
    // bottom edge 512 + 48 = 560 is the cell's floor line, but not at y 511, though the box still
    // overlaps the cell.
    const std::vector<probe_case> cases = {
        {"standing on a floor spike's floor",
         {{13, 10, TILE_SPIKE_UP}},
         380,
         512,
         attempt_outcome::died},
        {"floor spike under the right probe only",
         {{13, 10, TILE_SPIKE_UP}},
         376,
         512,
         attempt_outcome::died},
        {"floor spike just right of the probes",
         {{13, 10, TILE_SPIKE_UP}},
         375,
         512,
         attempt_outcome::going_on},
        {"inside a floor spike's cell in a jump",
         {{13, 10, TILE_SPIKE_UP}},
         380,
         511,
         attempt_outcome::going_on},
        {"top just above a ceiling spike's cell",
         {{5, 10, TILE_SPIKE_DOWN}},
         380,
         199,
         attempt_outcome::died},
        {"top level with a ceiling spike's cell",
         {{5, 10, TILE_SPIKE_DOWN}},
         380,
         200,
         attempt_outcome::going_on},
        {"right-pointing spike at x + 30",
         {{5, 10, TILE_SPIKE_RIGHT}},
         370,
         180,
         attempt_outcome::died},
        {"right-pointing spike just past x + 30",
         {{5, 10, TILE_SPIKE_RIGHT}},
         369,
         180,
         attempt_outcome::going_on},
        {"right-pointing spike at the lowest probe",
         {{5, 10, TILE_SPIKE_RIGHT}},
         370,
         172,
         attempt_outcome::died},
        {"left-pointing spike at x + w - 30",
         {{5, 10, TILE_SPIKE_LEFT}},
         386,
         180,
         attempt_outcome::died},
        {"left-pointing spike just past x + w - 30",
         {{5, 10, TILE_SPIKE_LEFT}},
         385,
         180,
         attempt_outcome::going_on},
        {"left-pointing spike at the top probe only",
         {{5, 10, TILE_SPIKE_LEFT}},
         386,
         216,
         attempt_outcome::died},
        {"left-pointing spike just below the top probe",
         {{5, 10, TILE_SPIKE_LEFT}},
         386,
         220,
         attempt_outcome::going_on},
        {"centre in the hole", {{5, 10, TILE_HOLE}}, 378, 176, attempt_outcome::level_complete},
        {"centre at the hole's far corner",
         {{5, 10, TILE_HOLE}},
         417,
         215,
         attempt_outcome::level_complete},
        {"centre just left of the hole", {{5, 10, TILE_HOLE}}, 377, 176, attempt_outcome::going_on},
        {"centre just above the hole", {{5, 10, TILE_HOLE}}, 378, 175, attempt_outcome::going_on},
        {"on a spike and in the hole at once",
         {{13, 10, TILE_HOLE}, {13, 11, TILE_SPIKE_UP}},
         416,
         512,
         attempt_outcome::died},
        {"top in the last row on screen", {}, 380, 599, attempt_outcome::going_on},
        {"top in row 15", {}, 380, 600, attempt_outcome::died},
        {"top at the foot of row 15", {}, 380, 639, attempt_outcome::died},
        {"top already past row 15", {}, 380, 640, attempt_outcome::died},
        {"far below the map", {}, 380, 100000, attempt_outcome::died},
        {"wholly above the map, centre in row 0's hole",
         {{0, 10, TILE_HOLE}},
         378,
         -48,
         attempt_outcome::going_on},
        {"bottom just inside the map, centre in row 0's hole",
         {{0, 10, TILE_HOLE}},
         378,
         -47,
         attempt_outcome::level_complete},
    };
    // The hole counts when the centre (x + 22, y + 24) is in its cell: (378, 176) gives the near
    // corner (400, 200) and (417, 215) the far one (439, 239). Death outranks the hole. Any top at
    // y 600 or below dies. A row-0 hole counts only once the bottom row y + 47 reaches 0, so y -47
    // counts and y -48 does not.
    for (const probe_case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh stage for each case, so no tile or position carries over from the case before.
        pondrel_stage stage;
        for (const cell_and_code& t : c.tiles)
            stage.put(t.row, t.column, t.code);
        stage.place(c.x, c.y);
        EXPECT_EQ(stage.hazards(), c.outcome);
    }
}

// One expected seam event: its kind, the asset it names (nullptr skips that check), its value, and
// its tick counted from the start of the hazards() call.
struct cue {
    std::string what;
    const void* subject;
    int value;
    unsigned ticks_later;
};

// Each ending's tune stop, sounds and waits in order, with the 60 Hz clock running on through
// the waits; then the change to lives or level.
TEST(hazard_endings, each_ending_plays_its_cues_in_order)
{
    // One stage serves all three cases, so each pass resets the map, the recorded events and the
    // run state by hand.
    pondrel_stage stage;
    const asset_catalogue& a = stage.assets;
    struct ending_case {
        const char* name;
        cell_and_code tile;
        int x, y;
        std::vector<cue> cues;
        int lives_after, level_after;
    };
    // The spike's cues are all logged at tick 0 because nothing waits before them. The fall and
    // the exit rest 200 first, and the clock has moved on 12 ticks before their sound and final
    // rest. Deaths take lives from 3 to 2 and keep level 0. The exit keeps the 3 lives and moves
    // to level 1.
    const std::vector<ending_case> cases = {
        {"spike",
         {13, 10, TILE_SPIKE_UP},
         380,
         512,
         {{"tune_stop", nullptr, 0, 0}, {"play", a.deathsound, 255, 0}, {"rest", nullptr, 600, 0}},
         2,
         0},
        {"fall",
         {0, 0, TILE_EMPTY},
         380,
         610,
         {{"tune_stop", nullptr, 0, 0},
          {"rest", nullptr, 200, 0},
          {"play", a.deathsound, 255, 12},
          {"rest", nullptr, 600, 12}},
         2,
         0},
        {"exit",
         {5, 10, TILE_HOLE},
         378,
         176,
         {{"tune_stop", nullptr, 0, 0},
          {"rest", nullptr, 200, 0},
          {"play", a.winsound, 255, 12},
          {"rest", nullptr, 1500, 12}},
         3,
         1},
    };
    for (const ending_case& c : cases) {
        SCOPED_TRACE(c.name);
        *stage.map = tile_map{};
        stage.seam.events.clear();
        stage.run = run_state{};
        // Both flags start set so the end of the pass can tell whether the ending cleared them.
        stage.run.carrot_collected = true;
        stage.run.checkpoint = true;
        // The fall case writes an empty tile and leaves the map bare, so only its top at y 610,
        // below y 600, ends the attempt.
        stage.put(c.tile.row, c.tile.column, c.tile.code);
        stage.place(c.x, c.y);
        const unsigned start = timer.load();

        stage.hazards();

        // The loop below indexes the recorded events by the expected count, so the two counts must
        // agree first.
        ASSERT_EQ(stage.seam.events.size(), c.cues.size());
        for (size_t i = 0; i < c.cues.size(); i++) {
            const sound_event& e = stage.seam.events[i];
            EXPECT_EQ(e.what, c.cues[i].what) << "cue " << i;
            if (c.cues[i].subject) {
                EXPECT_EQ(e.subject, c.cues[i].subject) << "cue " << i;
            }
            // The tune stop's value is not compared, whatever the case lists.
            if (e.what != "tune_stop") {
                EXPECT_EQ(e.value, c.cues[i].value) << "cue " << i;
            }
            EXPECT_EQ(e.tick - start, c.cues[i].ticks_later) << "cue " << i;
        }
        EXPECT_EQ(stage.run.lives, c.lives_after);
        EXPECT_EQ(stage.run.level, c.level_after);
        // A death keeps the carrot and checkpoint flags for the next attempt. Reaching the next
        // level clears both.
        const bool flags_kept = c.level_after == 0;
        EXPECT_EQ(stage.run.carrot_collected, flags_kept);
        EXPECT_EQ(stage.run.checkpoint, flags_kept);
    }
}

TEST(hazard_endings, a_pondrel_standing_on_plain_ground_goes_on_silently)
{
    pondrel_stage stage;
    stage.use_real_layouts();
    stage.place(160, 440);
    // Sixty frames let the pondrel settle on the real layout's ground before the single check.
    stage.frames(60);
    EXPECT_EQ(stage.hazards(), attempt_outcome::going_on);
    EXPECT_TRUE(stage.seam.of("tune_stop").empty());
    EXPECT_EQ(stage.run.lives, LIVES);
}

// Between two tests one pass can run many frames; a fall that crosses row 15 in between must
// still end the attempt rather than fall for ever.
TEST(hazard_endings, a_fall_out_of_the_world_ends_the_attempt_however_far_it_went)
{
    // One frame per pass catches the top inside row 15 (y 600 to 639). Thirty frames per pass
    // carry it past 639, and that must die as well.
    for (int frames_per_pass : {1, 30}) {
        SCOPED_TRACE(frames_per_pass);
        pondrel_stage stage;
        stage.place(400, 400);
        attempt_outcome outcome = attempt_outcome::going_on;
        int passes = 0;
        // The 100-pass cap keeps a fall that never ends from hanging the test; such a fall then
        // fails the outcome check.
        while (outcome == attempt_outcome::going_on && passes++ < 100) {
            stage.frames(frames_per_pass);
            outcome = stage.hazards();
        }
        EXPECT_EQ(outcome, attempt_outcome::died);
        EXPECT_GE(stage.attempt.pondrel_y, 600);
        if (frames_per_pass == 1) {
            EXPECT_LE(stage.attempt.pondrel_y, 639);
        } else {
            EXPECT_GT(stage.attempt.pondrel_y, 639) << "the pass carried the fall past row 15";
        }
    }
}

struct pickups : testing::Test {
    pondrel_stage stage;
    // These references bind after stage is built, because members are initialised in declaration
    // order. Writes through them are what the stage's frames and checks see.
    run_state& run = stage.run;
    attempt_state& p = stage.attempt;

    // Calls check_pickups without running a frame, so the position set by place is exactly the one
    // checked.
    void pick_up() { check_pickups(p, run, *stage.map, stage.assets); }
};

// Level 1's carrot stands in row 7, column 3, on the ledge of row 8; level 2's in row 2,
// column 5.
TEST_F(pickups, the_carrot_gives_one_life_per_level_whatever_the_deaths)
{
    stage.use_real_layouts();
    // On row 8's ledge at x 100, the probe x + 20 = 120 already lies in the carrot's column 3.
    stage.stand_on(8, 100);
    pick_up();
    EXPECT_EQ(run.lives, LIVES + 1);
    EXPECT_TRUE(run.carrot_collected);
    EXPECT_EQ(p.notice_text, "1-UP!");
    EXPECT_EQ(p.notice_timer, 60);
    // The notice is centred on the carrot's cell, 3 * 40 + 20 = 140, and sits 20 pixels above the
    // cell's top, 7 * 40 - 20 = 260.
    EXPECT_EQ(p.notice_x, 3 * 40 + 20);
    EXPECT_EQ(p.notice_y, 7 * 40 - 20);

    pick_up();
    // The fall costs the extra life. Standing on the carrot again grants nothing, because a death
    // keeps carrot_collected.
    stage.place(400, 610);
    ASSERT_EQ(stage.hazards(), attempt_outcome::died);
    stage.stand_on(8, 100);
    stage.frames(5);
    EXPECT_EQ(run.lives, LIVES);
    EXPECT_EQ(stage.seam.plays(stage.assets.oneupsound), 1);
    EXPECT_EQ(stage.map->cells[0][7][3], TILE_CARROT) << "the map itself is never changed";

    // Puts the centre at x 2020, the middle of column 50, and y 200, the top of row 5, on level
    // 1's exit. Finishing the level clears carrot_collected.
    stage.place(50 * 40 + 20 - 22, 5 * 40 - 24);
    ASSERT_EQ(stage.hazards(), attempt_outcome::level_complete);
    stage.place(5 * 40 + 20 - 22, 2 * 40);
    pick_up();
    EXPECT_EQ(run.lives, LIVES + 1) << "the next level's carrot is fresh";
    EXPECT_EQ(p.notice_x, 5 * 40 + 20);
    EXPECT_EQ(p.notice_y, 2 * 40 - 20);
}

// The four carrot points sit 20 pixels inside each corner; a top at or above y 0 collects
// nothing, even where a point lies in the carrot's cell in row 0.
TEST_F(pickups, the_carrot_is_found_at_its_four_points_below_the_top_of_the_map)
{
    struct carrot_case {
        int x, y;
        bool taken;
    };
    // The carrot fills x 200 to 239 and y 0 to 39, and its probes are x + 20, x + 24, y + 20 and y
    // + 28. So x 176 and x 219 just reach it, while x 175 and x 220 miss. At y 20 both y probes
    // fall in row 1. A top of y 0 or less is refused even where a probe lies in row 0.
    for (carrot_case c : {carrot_case{180, 1, true},
                          {180, 0, false},
                          {180, -10, false},
                          {176, 1, true},
                          {175, 1, false},
                          {220, 1, false},
                          {219, 1, true},
                          {180, 19, true},
                          {180, 20, false}}) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        *stage.map = tile_map{};
        stage.put(0, 5, TILE_CARROT);
        run.carrot_collected = false;
        run.lives = LIVES;
        stage.place(c.x, c.y);
        pick_up();
        EXPECT_EQ(run.carrot_collected, c.taken);
        EXPECT_EQ(run.lives, LIVES + (c.taken ? 1 : 0));
    }
}

// Level 1's post stands in row 3, column 38, on the blocks of row 4. It is touched at the
// pondrel's lowest pixel row at its centre; later attempts start beside it and drop to the
// ground without touching it again.
TEST_F(pickups, the_checkpoint_is_touched_from_its_ground_and_the_restart_lands_beside_it)
{
    stage.use_real_layouts();
    stage.stand_on(4, 1440);
    stage.held.right = true;
    int frames = 0;
    while (!run.checkpoint && frames++ < 120)
        stage.frame();
    ASSERT_TRUE(run.checkpoint);
    // The centre is in column 38 on the touching frame, and one frame's speed back it was in
    // column 37, so the touch came on the first frame in.
    EXPECT_EQ((p.pondrel_x + 22) / 40, 38);
    EXPECT_LT((p.pondrel_x - p.pondrel_h_velocity + 22) / 40, 38)
        << "touched on the first frame in";
    EXPECT_EQ(p.notice_text, "CHECKPOINT");
    EXPECT_EQ(p.notice_timer, 60);
    EXPECT_EQ(p.notice_x, 38 * 40 + 20);
    EXPECT_EQ(p.notice_y, 3 * 40 - 20);

    // From the restart, x settles at 38 * 40 - 24 = 1496, whose centre 1518 lies in column 37, so
    // the post is not touched again.
    const world_point restart = start_position(*stage.map, 0, run.checkpoint);
    stage.place(restart.x, restart.y);
    // Clearing the timer lets the check below tell whether a second notice was raised.
    p.notice_timer = 0;
    stage.held = {};
    stage.frames(60);
    EXPECT_EQ(p.pondrel_x, 38 * 40 - 24);
    EXPECT_EQ(p.pondrel_y, standing_y(4));
    EXPECT_FALSE(p.falling);
    EXPECT_EQ(p.notice_timer, 0) << "no second notice";
    EXPECT_EQ(stage.seam.plays(stage.assets.checkpointsound), 1);
}

TEST_F(pickups, the_checkpoint_counts_only_the_lowest_row_at_the_centre)
{
    struct post_case {
        int x, y;
        bool touched;
    };
    // The post fills x 400 to 439 and y 520 to 559. The centre x + 22 is 400 at x 378 and 439 at x
    // 417; x 377 and x 418 fall outside. The lowest row y + 47 is 520 at y 473 and 519 at y 472.
    for (post_case c : {post_case{378, 512, true},
                        {377, 512, false},
                        {417, 512, true},
                        {418, 512, false},
                        {378, 473, true},
                        {378, 472, false}}) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        *stage.map = tile_map{};
        stage.put(13, 10, TILE_CHECKPOINT);
        run.checkpoint = false;
        stage.place(c.x, c.y);
        pick_up();
        EXPECT_EQ(run.checkpoint, c.touched);
    }
}

TEST_F(pickups, carrot_and_checkpoint_in_one_frame_both_count_and_the_post_keeps_the_notice)
{
    stage.put(5, 10, TILE_CARROT);
    stage.put(6, 10, TILE_CHECKPOINT);
    // At (380, 200) the carrot probes x + 20 = 400 and y + 20 = 220 find row 5. The centre 402 and
    // the lowest row 247 find the post in row 6.
    stage.place(380, 200);
    pick_up();
    EXPECT_EQ(run.lives, LIVES + 1);
    EXPECT_TRUE(run.carrot_collected);
    EXPECT_TRUE(run.checkpoint);
    // The post is handled after the carrot, so its notice replaces the carrot's and its sound is
    // the second play.
    EXPECT_EQ(p.notice_text, "CHECKPOINT");
    EXPECT_EQ(p.notice_x, 10 * 40 + 20);
    EXPECT_EQ(p.notice_y, 6 * 40 - 20);
    const std::vector<sound_event> plays = stage.seam.of("play");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].subject, stage.assets.oneupsound);
    EXPECT_EQ(plays[1].subject, stage.assets.checkpointsound);
}

}  // namespace
