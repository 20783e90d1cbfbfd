// A small world for driving the pondrel frame by frame through the game's own frame step, with
// the controls written into a record instead of read from the keyboard.
#pragma once

#include <memory>

#include "frame/frame.h"
#include "player/collision.h"
#include "player/hazards.h"
#include "player/idle.h"
#include "player/movement.h"
#include "support/fixture_assets.h"
#include "support/recording_seam.h"

struct pondrel_stage {
    pondrel_stage();
    ~pondrel_stage();
    pondrel_stage(const pondrel_stage&) = delete;
    pondrel_stage& operator=(const pondrel_stage&) = delete;

    fixture_assets fixture;
    recording_seam seam;
    std::unique_ptr<game> g = std::make_unique<game>();
    asset_catalogue& assets = g->assets;  // the fixture's pictures; a test may swap one
    tile_map* const map = &g->map;
    run_state& run = g->run;
    attempt_state& attempt = g->attempt;
    controls& held = g->held;
    int& screenscroll_h = g->screenscroll_h;

    // One tile, or a run of one tile along a row, in the level being played.
    void put(int row, int column, int code);
    void put_row(int row, int first_column, int last_column, int code);
    // A block floor across the whole level in `row`.
    void floor(int row);
    void use_real_layouts();

    // Puts the pondrel at rest at (x, y), or standing on the blocks of `floor_row`.
    void place(int x, int y);
    void stand_on(int floor_row, int x);

    void frame();
    void frames(int count);
    attempt_outcome hazards();
};

// The y of a pondrel standing on blocks in `floor_row`.
int standing_y(int floor_row);
