// The scene around the playfield: each level's sky, the last level's lightning and moon, the
// sun sinking from level to level, far clouds behind the tiles, rain on the last two levels,
// the ground strips at the horizon, and near clouds in front of everything. The layers move
// at their own fraction of the camera's speed, and the clouds drift slowly to the left.
#pragma once

#include "shell/assets.h"
#include "shell/state.h"

// n times a parallax factor of `tenths` / 10 (3, 6, 14 or 15), truncated toward zero the way
// the factor held as the nearest double makes it: 0.3, 0.6 and 1.4 lie just below their
// decimals, so an exact whole product other than 0 comes out one step nearer to zero
// (2000 x 0.3 is 599); 1.5 is exact.
int parallax(int n, int tenths);

// Calls pass(x) for each repeat of the cloud layout, from -(cloudtimer % 2400) in steps of
// 2400 while x is at most (cloudtimer % 2400) + 2400: two passes, or three from 1200 on.
template <typename Pass>
void for_each_cloud_pass(int cloudtimer, Pass pass)
{
    const int drift = cloudtimer % STAGELENGTH;
    for (int x = -drift; x <= drift + STAGELENGTH; x += STAGELENGTH)
        pass(x);
}

// Flashes that follow each other faster than three a second are unsafe for players with
// photosensitive epilepsy: a wait drawn shorter than this many frames is stretched to it.
constexpr int FEWEST_FRAMES_BETWEEN_FLASHES = 20;

// The frames until the next flash for a wait of `draw` frames (1 to 300) drawn from rand().
// Only the wait changes, never the draws, so the thunder keeps its sequence of volumes.
int lightning_wait(int draw);

// Opens every frame's drawing: sky, lightning, moon, sun, far clouds, rain and ground, in
// that order. On the last level a flash plays the thunder, re-arms the lightning from rand()
// and wakes a sleeping pondrel; it yellows the sky only when `sky_flashes`. `tick` is the
// 60 Hz count that paces the rain.
void draw_background(const run_state& run, attempt_state& attempt, int screenscroll_h,
                     unsigned tick, bool sky_flashes, const asset_catalogue& assets);

// Closes every frame's drawing: the near clouds, twice their picture's size, over everything.
void draw_foreground_clouds(const run_state& run, int screenscroll_h,
                            const asset_catalogue& assets);
