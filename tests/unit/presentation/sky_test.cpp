#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "presentation/level_colours.h"
#include "presentation/sky.h"
#include "support/fixture_assets.h"
#include "support/owned_bitmap.h"
#include "support/recording_seam.h"

namespace {

// Puts a picture of the same size made only of the mask colour in place of one of the
// catalogue's, so that layer draws nothing and the layers under test stand alone.
struct hide_picture {
    explicit hide_picture(BITMAP*& handle)
        : handle(handle), original(handle), blank(create_bitmap(handle->w, handle->h))
    {
        clear_to_color(blank.get(), bitmap_mask_color(blank.get()));
        handle = blank.get();
    }
    ~hide_picture() { handle = original; }
    hide_picture(const hide_picture&) = delete;
    hide_picture& operator=(const hide_picture&) = delete;

    BITMAP*& handle;
    BITMAP* original;
    owned_bitmap blank;
};

int colour_of(BITMAP* picture)
{
    return getpixel(picture, 0, 0);
}

struct sky : testing::Test {
    fixture_assets fixture;
    asset_catalogue& a = fixture.catalogue;
    recording_seam seam;
    run_state run;
    attempt_state attempt;
    const int backdrop = makecol(1, 2, 3);
    const int near_rain = makecol(200, 200, 200);
    const int far_rain = makecol(175, 175, 175);
    const int flash_yellow = makecol(255, 252, 0);

    void SetUp() override
    {
        clear_to_color(a.screenbuffer, backdrop);
        attempt.lightning_timer = 100;
    }
    int pixel(int x, int y) const { return getpixel(a.screenbuffer, x, y); }
    void background(int level, int camera = 0, unsigned tick = 0)
    {
        run.level = level;
        draw_background(run, attempt, camera, tick, true, a);
    }
    // Rain streaks may cross any one pixel, never a whole run of the top row.
    bool sky_yellow_at_top() const
    {
        for (int x = 0; x < 40; x++)
            if (pixel(x, 0) == flash_yellow)
                return true;
        return false;
    }
    int count_of(int colour) const
    {
        int count = 0;
        for (int y = 0; y < SCREENHEIGHT; y++)
            for (int x = 0; x < SCREENWIDTH; x++)
                count += pixel(x, y) == colour;
        return count;
    }
};

// The product of the whole number and the factor held as the nearest double, formed exactly
// in extended precision and truncated: what the whole-number rule must reproduce.
int extended_precision(int n, double factor)
{
    return static_cast<int>(std::trunc(static_cast<long double>(n) * factor));
}

TEST(parallax_scaling, truncates_like_the_nearest_double_factor)
{
    const struct {
        int n, tenths, expected;
    } examples[] = {
        {2000, 3, 599}, {400, 3, 119},  {7, 3, 2},      {150, 6, 89}, {-150, 6, -89},
        {-7, 6, -4},    {300, 14, 419}, {7, 15, 10},    {0, 3, 0},    {-7, 15, -10},
        {-1, 3, 0},     {10, 14, 13},   {-10, 14, -13}, {20, 15, 30},
    };
    for (const auto& e : examples)
        EXPECT_EQ(parallax(e.n, e.tenths), e.expected) << e.n << " x " << e.tenths << "/10";

    // Every position the layers can ask for, from far left of the widest pass to its right.
    const struct {
        int tenths;
        double factor;
    } factors[] = {{3, 0.3}, {6, 0.6}, {14, 1.4}, {15, 1.5}};
    for (const auto& f : factors)
        for (int n = -4000; n <= 8000; n++)
            ASSERT_EQ(parallax(n, f.tenths), extended_precision(n, f.factor))
                << n << " x " << f.factor;
}

TEST(cloud_passes, twice_below_half_the_stage_three_times_from_it)
{
    const struct {
        int cloudtimer;
        std::vector<int> passes;
    } cases[] = {
        {0, {0, 2400}},
        {1, {-1, 2399}},
        {1199, {-1199, 1201}},
        {1200, {-1200, 1200, 3600}},
        {2399, {-2399, 1, 2401}},
        {2400, {0, 2400}},
        {3600, {-1200, 1200, 3600}},
    };
    for (const auto& c : cases) {
        std::vector<int> passes;
        for_each_cloud_pass(c.cloudtimer, [&](int x) { passes.push_back(x); });
        EXPECT_EQ(passes, c.passes) << "cloudtimer " << c.cloudtimer;
    }
}

TEST_F(sky, sky_ground_and_sun_of_each_level)
{
    const hide_picture cloud(a.cloud);
    const struct {
        int sky, upper, lower, sun_y;
    } levels[] = {
        {makecol(166, 235, 255), makecol(29, 114, 0), makecol(9, 94, 0), 100},
        {makecol(136, 195, 215), makecol(24, 99, 0), makecol(7, 79, 0), 220},
        {makecol(106, 155, 175), makecol(19, 84, 0), makecol(5, 64, 0), 340},
        {makecol(76, 115, 135), makecol(14, 69, 0), makecol(3, 49, 0), 460},
        {makecol(46, 75, 95), makecol(9, 54, 0), makecol(1, 34, 0), 580},
    };
    for (int level = 0; level < 5; level++) {
        SCOPED_TRACE(level);
        const auto& l = levels[level];
        background(level);
        // (10, 10) lies between the rain's streaks at tick 0 with the camera at 0.
        EXPECT_EQ(pixel(10, 10), l.sky);
        EXPECT_NE(pixel(10, 489), l.upper);
        EXPECT_EQ(pixel(10, 490), l.upper);
        EXPECT_EQ(pixel(799, 509), l.upper);
        EXPECT_EQ(pixel(10, 510), l.lower);
        EXPECT_EQ(pixel(799, 599), l.lower);
        if (l.sun_y < 490) {
            EXPECT_EQ(pixel(611, l.sun_y), colour_of(a.sun));
            EXPECT_NE(pixel(611, l.sun_y - 1), colour_of(a.sun));
        } else {
            EXPECT_EQ(count_of(colour_of(a.sun)), 0) << "the ground covers the last level's sun";
        }
    }
}

TEST_F(sky, sun_and_moon_at_the_cameras_two_limits)
{
    const hide_picture cloud(a.cloud);
    const struct {
        int camera, sun_x, moon_x;
    } cases[] = {{0, 599, 644}, {-1600, 119, 164}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.camera);
        background(0, c.camera);
        EXPECT_EQ(pixel(c.sun_x, 100), colour_of(a.sun));
        EXPECT_EQ(pixel(c.sun_x + a.sun->w - 1, 100 + a.sun->h - 1), colour_of(a.sun));
        EXPECT_NE(pixel(c.sun_x - 1, 100), colour_of(a.sun));
        EXPECT_NE(pixel(c.sun_x + a.sun->w, 100), colour_of(a.sun));

        // Stretched to twice its size: the pixels just inside and outside each far corner.
        background(4, c.camera, 1);
        const int moon = colour_of(a.moon);
        const int right = c.moon_x + 2 * a.moon->w - 1;
        const int bottom = 200 + 2 * a.moon->h - 1;
        EXPECT_EQ(pixel(c.moon_x + 5, 200 + 5), moon);
        EXPECT_EQ(pixel(right - 5, bottom - 5), moon);
        EXPECT_NE(pixel(c.moon_x - 1, 230), moon);
        EXPECT_NE(pixel(right + 1, 230), moon);
        EXPECT_NE(pixel(c.moon_x + 30, 199), moon);
        EXPECT_NE(pixel(c.moon_x + 30, bottom + 1), moon);
    }
}

TEST_F(sky, first_clouds_with_the_clouds_undrifted)
{
    const hide_picture sun(a.sun);
    const int cloud = colour_of(a.cloud);
    background(0);
    // Far cloud 1, natural size, at trunc(150 x 0.6) = 89.
    EXPECT_EQ(pixel(89, 300), cloud);
    EXPECT_EQ(pixel(89 + a.cloud->w - 1, 300 + a.cloud->h - 1), cloud);
    EXPECT_NE(pixel(88, 300), cloud);
    EXPECT_NE(pixel(89 + a.cloud->w, 300), cloud);

    // Near cloud 1, twice the size, at trunc(300 x 1.4) = 419, over whatever is there.
    clear_to_color(a.screenbuffer, backdrop);
    draw_foreground_clouds(run, 0, a);
    EXPECT_EQ(pixel(419, 250), cloud);
    EXPECT_EQ(pixel(419 + 2 * a.cloud->w - 1, 250 + 2 * a.cloud->h - 1), cloud);
    EXPECT_EQ(pixel(418, 250), backdrop);
    EXPECT_EQ(pixel(419 + 2 * a.cloud->w, 250), backdrop);
    EXPECT_EQ(pixel(419, 250 + 2 * a.cloud->h), backdrop);
}

TEST_F(sky, clouds_drift_left_and_the_next_pass_fills_the_levels_right_end)
{
    const hide_picture sun(a.sun);
    const int cloud = colour_of(a.cloud);
    // With cloudtimer 100 far cloud 1 stands at trunc(50 x 0.6) = 29.
    run.cloudtimer = 100;
    background(0);
    EXPECT_EQ(pixel(29, 300), cloud);
    EXPECT_NE(pixel(28, 300), cloud);

    // Drifted half a stage, the pass at 1200 puts far cloud 2 at the screen's left edge when
    // the camera is at the right end: trunc((1200 - 1600 + 400) x 0.6) = 0.
    run.cloudtimer = 1200;
    background(0, -1600);
    EXPECT_EQ(pixel(0, 150), cloud);
    EXPECT_EQ(pixel(a.cloud->w - 1, 150), cloud);
    EXPECT_NE(pixel(a.cloud->w, 150), cloud);
}

TEST_F(sky, rain_only_on_the_last_two_levels)
{
    for (int level = 0; level < 5; level++) {
        SCOPED_TRACE(level);
        background(level, -333, 4321);
        const bool rain = count_of(near_rain) > 0 && count_of(far_rain) > 0;
        EXPECT_EQ(rain, level >= 3);
    }
}

// The pixels of one streak, from its lower-left start up and to the right.
void expect_streak(const sky& s, int colour, int x, int y, int length)
{
    for (int k = 0; k <= length; k++)
        EXPECT_EQ(s.pixel(x + k, y - k), colour)
            << "streak pixel " << k << " from " << x << ", " << y;
    EXPECT_NE(s.pixel(x - 1, y + 1), colour) << "before the streak at " << x << ", " << y;
    EXPECT_NE(s.pixel(x + length + 1, y - length - 1), colour)
        << "after the streak at " << x << ", " << y;
}

TEST_F(sky, rain_streaks_slide_with_the_tick_and_the_far_phase_never_overflows)
{
    // With the camera at -17 the near columns are at 13 + 30i and the far ones at 3 + 20i;
    // the grid points (73, 300) and (63, 300) lie on diagonals the other layer never uses.
    const struct {
        unsigned tick;
        int near_phase, far_phase;
    } cases[] = {
        {0, 0, 0},
        {7, 7, 10},
        {119, 29, 18},
        {120, 0, 0},
        {2863311531u, 21, 16},
        {4294967295u, 15, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tick);
        background(3, -17, c.tick);
        expect_streak(*this, near_rain, 73 - c.near_phase, 300 + c.near_phase, 4);
        expect_streak(*this, far_rain, 63 - c.far_phase, 300 + c.far_phase, 3);
    }
}

TEST_F(sky, on_a_multiple_of_120_every_streak_starts_on_its_grid_point)
{
    const hide_picture sun(a.sun);
    const hide_picture cloud(a.cloud);
    for (int camera : {0, -17, -1600}) {
        SCOPED_TRACE(camera);
        background(4, camera, 120 * 1234);
        // The far layer is drawn last, so a far streak may cover a near grid point.
        for (int ry = 0; ry < 490; ry += 30)
            for (int rx = camera % 30; rx < SCREENWIDTH; rx += 30)
                if (rx >= 0) {
                    const int p = pixel(rx, ry);
                    EXPECT_TRUE(p == near_rain || p == far_rain)
                        << "near grid point " << rx << ", " << ry;
                }
        for (int ry = 0; ry < 490; ry += 20)
            for (int rx = camera % 20; rx < SCREENWIDTH; rx += 20)
                if (rx >= 0) {
                    EXPECT_EQ(pixel(rx, ry), far_rain) << "far grid point " << rx << ", " << ry;
                }
    }
}

TEST_F(sky, no_moon_and_no_flash_before_the_last_level_whatever_the_lightning_count)
{
    for (int level = 0; level < 4; level++)
        for (int count : {0, -5, 1}) {
            SCOPED_TRACE(testing::Message() << "level " << level << ", lightning_timer " << count);
            attempt.lightning_timer = count;
            background(level);
            EXPECT_EQ(count_of(colour_of(a.moon)), 0);
            EXPECT_EQ(count_of(flash_yellow), 0);
            EXPECT_EQ(attempt.lightning_timer, count);
        }
    EXPECT_TRUE(seam.events.empty());
}

// The two rand() values a flash takes after srand(seed): the thunder's volume asked, then
// the next lightning count.
struct flash_draw {
    int volume;
    int next_count;
};

flash_draw draws_after(unsigned seed)
{
    srand(seed);
    const int volume = 50 + rand() % 255;
    const int next_count = rand() % 300 + 1;
    return {volume, next_count};
}

TEST_F(sky, a_flash_yellows_the_sky_thunders_and_rearms_from_rand)
{
    const hide_picture cloud(a.cloud);
    bool heard_above_top = false;
    bool heard_below_top = false;
    for (unsigned seed = 1; seed <= 40; seed++) {
        SCOPED_TRACE(seed);
        const flash_draw expected = draws_after(seed);
        seam.events.clear();
        attempt.lightning_timer = 0;
        srand(seed);
        background(4);

        EXPECT_EQ(pixel(10, 10), flash_yellow);
        // The moon still shows on the flash frame.
        EXPECT_EQ(pixel(644 + 5, 205), colour_of(a.moon));
        EXPECT_EQ(attempt.lightning_timer, lightning_wait(expected.next_count));
        const auto plays = seam.of("play");
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_EQ(plays[0].subject, a.lightningsound);
        // Volumes above the library's top of 255 are played at 255.
        EXPECT_EQ(plays[0].value, std::min(expected.volume, 255));
        heard_above_top = heard_above_top || expected.volume > 255;
        heard_below_top = heard_below_top || expected.volume < 255;
    }
    EXPECT_TRUE(heard_above_top && heard_below_top) << "the seeds should ask for both";
}

TEST_F(sky, a_flash_wakes_a_sleeper_without_the_poke_sound)
{
    const struct {
        int idle_time, after;
        bool snore_stopped;
    } cases[] = {{601, 301, true}, {5000, 301, true}, {600, 600, false}, {0, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.idle_time);
        seam.events.clear();
        attempt.idle_time = c.idle_time;
        attempt.lightning_timer = 0;
        background(4);
        EXPECT_EQ(attempt.idle_time, c.after);
        EXPECT_EQ(seam.of("stop").size(), c.snore_stopped ? 1u : 0u);
        if (c.snore_stopped) {
            EXPECT_EQ(seam.of("stop")[0].subject, a.snoresound);
        }
        EXPECT_EQ(seam.plays(a.pokesound), 0);
    }
}

TEST(lightning_waits, a_wait_drawn_shorter_than_twenty_frames_counts_as_twenty)
{
    const struct {
        int draw, wait;
    } cases[] = {{1, 20}, {2, 20}, {19, 20}, {20, 20}, {21, 21}, {150, 150}, {300, 300}};
    for (const auto& c : cases)
        EXPECT_EQ(lightning_wait(c.draw), c.wait) << "drawn " << c.draw;
}

constexpr int FRAMES_A_SECOND = 60;
constexpr int FIVE_MINUTES = 5 * 60 * FRAMES_A_SECOND;

// The most flashes that fall in any one second of `frames`, the frame numbers of flashes.
int most_flashes_in_a_second(const std::vector<int>& frames)
{
    int most = 0;
    for (std::size_t first = 0, last = 0; last < frames.size(); last++) {
        while (frames[last] - frames[first] >= FRAMES_A_SECOND)
            first++;
        most = std::max(most, static_cast<int>(last - first + 1));
    }
    return most;
}

// The flashes' frames and the thunder's volumes over five minutes had every drawn wait been
// taken as it came, from a first flash on frame 0.
struct raw_storm {
    std::vector<int> frames;
    std::vector<int> volumes;
};

raw_storm storm_as_drawn(unsigned seed)
{
    srand(seed);
    raw_storm storm;
    for (int frame = 0; frame < FIVE_MINUTES;) {
        storm.frames.push_back(frame);
        storm.volumes.push_back(std::min(50 + rand() % 255, 255));
        frame += rand() % 300 + 1;
    }
    return storm;
}

// Five minutes of the stormy level, frame by frame as the game steps it, from a seed whose
// draws alone would have put four flashes into one second: never more than three flashes in
// any second, and the thunder keeps the volumes it was drawn with.
TEST_F(sky, five_minutes_of_storm_never_flash_more_than_three_times_a_second)
{
    const hide_picture cloud(a.cloud);
    unsigned seed = 1;
    while (most_flashes_in_a_second(storm_as_drawn(seed).frames) <= 3)
        seed++;
    const raw_storm drawn = storm_as_drawn(seed);

    srand(seed);
    attempt.lightning_timer = 0;
    std::vector<int> yellow_frames;
    for (int frame = 0; frame < FIVE_MINUTES; frame++) {
        background(4, 0, static_cast<unsigned>(frame));
        if (sky_yellow_at_top())
            yellow_frames.push_back(frame);
        attempt.lightning_timer--;
    }
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    EXPECT_LE(most_flashes_in_a_second(yellow_frames), 3);

    std::vector<int> volumes;
    for (const sound_event& e : seam.of("play"))
        volumes.push_back(e.value);
    ASSERT_EQ(volumes.size(), yellow_frames.size()) << "a thunder with every flash";
    ASSERT_LE(volumes.size(), drawn.volumes.size());
    EXPECT_TRUE(std::equal(volumes.begin(), volumes.end(), drawn.volumes.begin()));
}

// With the flash turned off the sky keeps its colour, but the thunder, the re-arm and the
// wake-up come as ever.
TEST_F(sky, a_flash_turned_off_still_thunders_rearms_and_wakes)
{
    const hide_picture cloud(a.cloud);
    const flash_draw expected = draws_after(7);
    attempt.lightning_timer = 0;
    attempt.idle_time = 700;
    srand(7);
    run.level = 4;
    draw_background(run, attempt, 0, 0, false, a);

    EXPECT_EQ(count_of(flash_yellow), 0);
    const rgb sky_colour = LEVEL_COLOURS[4].sky;
    EXPECT_EQ(pixel(10, 10), makecol(sky_colour.r, sky_colour.g, sky_colour.b));
    EXPECT_EQ(seam.plays(a.lightningsound), 1);
    EXPECT_EQ(attempt.lightning_timer, lightning_wait(expected.next_count));
    EXPECT_EQ(attempt.idle_time, 301);
}

}  // namespace
