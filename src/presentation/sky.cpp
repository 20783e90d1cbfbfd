#include "presentation/sky.h"

#include <allegro.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "audio/sound_seam.h"
#include "player/idle.h"
#include "presentation/direct_draw.h"
#include "presentation/level_colours.h"
#include "world/tile_map.h"

namespace {

constexpr int LAST_LEVEL = LEVEL_COUNT - 1;
constexpr int FIRST_RAINY_LEVEL = LAST_LEVEL - 1;
constexpr int HORIZON = 490;
constexpr int GROUND = 510;
// The library's sample volume stops at 255; the loudest thunder is played at that.
constexpr int LOUDEST_SAMPLE = 255;

// The sun and the moon move at 0.3 of the camera's speed, the far clouds at 0.6, the near
// clouds at 1.4.
constexpr int SKY_DEPTH = 3;
constexpr int FAR_DEPTH = 6;
constexpr int NEAR_DEPTH = 14;

struct cloud_place {
    int offset;
    int y;
};

constexpr cloud_place far_clouds[] = {
    {150, 300}, {400, 150}, {1200, 180}, {1600, 50}, {1950, 270},
};

constexpr cloud_place near_clouds[] = {
    {300, 250}, {600, 450}, {900, 125}, {1400, 450}, {1800, 100},
};

// The ground strips cover everything from the horizon down, so only the sky above it is
// filled, and once: on a flash frame, when the player keeps the flash, straight with its yellow.
void fill_sky(int level, bool flashing, BITMAP* out)
{
    const rgb sky = LEVEL_COLOURS[level].sky;
    const int colour = flashing ? makecol(255, 252, 0) : makecol(sky.r, sky.g, sky.b);
    fill_rectangle(out, 0, 0, SCREENWIDTH - 1, HORIZON - 1, colour);
}

// A flash thunders and sets the next flash 20 to 300 frames away; the volume takes the first
// rand() and the re-arm the second.
void thunder(attempt_state& attempt, const asset_catalogue& assets)
{
    const int volume = 50 + rand() % 255;
    play_effect(assets.lightningsound, std::min(volume, LOUDEST_SAMPLE));
    attempt.lightning_timer = lightning_wait(rand() % 300 + 1);
    wake_by_lightning(attempt, assets);
}

void draw_moon(int screenscroll_h, const asset_catalogue& assets)
{
    draw_masked_doubled(assets.screenbuffer, assets.moon,
                        parallax(screenscroll_h + 2150, SKY_DEPTH), 200);
}

void draw_far_clouds(int cloudtimer, int screenscroll_h, const asset_catalogue& assets)
{
    for_each_cloud_pass(cloudtimer, [&](int pass) {
        for (const cloud_place& c : far_clouds)
            draw_masked(assets.screenbuffer, assets.cloud,
                        parallax(pass + screenscroll_h + c.offset, FAR_DEPTH), c.y, mirror::none);
    });
}

// One streak, leaning like a forward slash: from (x, y) up and to the right, `length` pixels
// further along each axis, clipped to the bitmap. A rainy frame holds about 1900 streaks of 4
// or 5 pixels, where the library's line() costs several times more per streak than the pixels
// themselves, so they are written straight into the 32-bit memory back buffer.
void draw_streak(BITMAP* out, int x, int y, int length, std::uint32_t colour)
{
    for (int k = 0; k <= length; k++) {
        const int px = x + k;
        const int py = y - k;
        if (px >= out->cl && px < out->cr && py >= out->ct && py < out->cb)
            reinterpret_cast<std::uint32_t*>(out->line[py])[px] = colour;
    }
}

// One layer of streaks: columns `spacing` apart that move with the tiles, rows that stay on
// the screen, every streak shifted down and left by `phase`.
void draw_rain_layer(int spacing, int phase, int length, int colour, int screenscroll_h,
                     BITMAP* out)
{
    // The remainder keeps the dividend's sign: the first column lies from -(spacing - 1) to 0.
    const int first_column = screenscroll_h % spacing;
    for (int ry = 0; ry <= SCREENHEIGHT + spacing - 1; ry += spacing)
        for (int rx = first_column; rx <= SCREENWIDTH + spacing - 1; rx += spacing)
            draw_streak(out, rx - phase, ry + phase, length, static_cast<std::uint32_t>(colour));
}

void draw_rain(int screenscroll_h, unsigned tick, BITMAP* out)
{
    const int near_phase = static_cast<int>(tick % 30);
    // 1.5 pixels a tick, worked out in 64 bits so that no tick count overflows.
    const int far_phase = static_cast<int>(static_cast<std::uint64_t>(tick) * 3 / 2 % 20);
    draw_rain_layer(30, near_phase, 4, makecol(200, 200, 200), screenscroll_h, out);
    draw_rain_layer(20, far_phase, 3, makecol(175, 175, 175), screenscroll_h, out);
}

// The lower strip starts on the upper one's last row, which it covers.
void draw_ground(int level, BITMAP* out)
{
    const level_palette& colours = LEVEL_COLOURS[level];
    fill_rectangle(out, 0, HORIZON, SCREENWIDTH, GROUND,
                   makecol(colours.upper_strip.r, colours.upper_strip.g, colours.upper_strip.b));
    fill_rectangle(out, 0, GROUND, SCREENWIDTH, SCREENHEIGHT,
                   makecol(colours.lower_strip.r, colours.lower_strip.g, colours.lower_strip.b));
}

}  // namespace

int lightning_wait(int draw)
{
    return std::max(draw, FEWEST_FRAMES_BETWEEN_FLASHES);
}

int parallax(int n, int tenths)
{
    const long long product = static_cast<long long>(n) * tenths;
    long long scaled = product / 10;
    const bool factor_below_decimal = tenths != 15;
    if (factor_below_decimal && product % 10 == 0 && product != 0)
        scaled += product > 0 ? -1 : 1;
    return static_cast<int>(scaled);
}

void draw_background(const run_state& run, attempt_state& attempt, int screenscroll_h,
                     unsigned tick, bool sky_flashes, const asset_catalogue& assets)
{
    BITMAP* out = assets.screenbuffer;
    const int level = run.level;
    const bool flashing = level >= LAST_LEVEL && attempt.lightning_timer == 0;
    fill_sky(level, flashing && sky_flashes, out);
    if (level >= LAST_LEVEL) {
        if (flashing)
            thunder(attempt, assets);
        draw_moon(screenscroll_h, assets);
    }
    draw_masked(out, assets.sun, parallax(screenscroll_h + 2000, SKY_DEPTH), 100 + 120 * level,
                mirror::none);
    draw_far_clouds(run.cloudtimer, screenscroll_h, assets);
    if (level >= FIRST_RAINY_LEVEL)
        draw_rain(screenscroll_h, tick, out);
    draw_ground(level, out);
}

void draw_foreground_clouds(const run_state& run, int screenscroll_h, const asset_catalogue& assets)
{
    for_each_cloud_pass(run.cloudtimer, [&](int pass) {
        for (const cloud_place& c : near_clouds)
            draw_masked_doubled(assets.screenbuffer, assets.cloud,
                                parallax(pass + screenscroll_h + c.offset, NEAR_DEPTH), c.y);
    });
}
