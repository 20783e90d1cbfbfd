#include "presentation/playfield.h"

#include <allegro.h>

#include "player/idle.h"
#include "presentation/camera.h"
#include "presentation/direct_draw.h"

namespace {

// Rows below the screen's 600 pixels are never drawn.
constexpr int VISIBLE_ROWS = SCREENHEIGHT / TILE_SIZE;

// Calls draw(code, x, y) for every tile in view, rows top to bottom, columns left to right,
// with (x, y) the tile's top-left corner on the screen.
template <typename Draw>
void visit_visible_tiles(const tile_map& map, int level, int screenscroll_h, Draw draw)
{
    const int first = first_visible_column(screenscroll_h);
    const int last = last_visible_column(screenscroll_h);
    for (int row = 0; row < VISIBLE_ROWS; row++)
        for (int column = first; column <= last; column++)
            draw(tile_at(map, level, row, column), column * TILE_SIZE + screenscroll_h,
                 row * TILE_SIZE);
}

void draw_tile(int code, int x, int y, const run_state& run, const asset_catalogue& assets)
{
    BITMAP* out = assets.screenbuffer;
    switch (code) {
    case TILE_BUSH:
        draw_masked(out, assets.bush, x, y, mirror::none);
        break;
    case TILE_HOLE:
        // Both corners inclusive: one pixel wider and taller than the tile.
        rectfill(out, x, y, x + TILE_SIZE, y + TILE_SIZE, makecol(0, 0, 0));
        break;
    case TILE_CARROT:
        if (!run.carrot_collected)
            draw_masked(out, assets.carrot, x - 2, y - 22, mirror::none);
        break;
    case TILE_SPIKE_UP:
        draw_masked(out, assets.spike, x, y, mirror::none);
        break;
    case TILE_SPIKE_DOWN:
        draw_masked(out, assets.spike, x, y, mirror::top_bottom);
        break;
    case TILE_SPIKE_RIGHT:
        draw_masked(out, assets.spike_side, x, y, mirror::none);
        break;
    case TILE_SPIKE_LEFT:
        draw_masked(out, assets.spike_side, x, y, mirror::left_right);
        break;
    case TILE_CHECKPOINT:
        // The post stands on its tile, so its picture starts one tile higher.
        draw_masked(out, run.checkpoint ? assets.checkpoint_on : assets.checkpoint_off, x,
                    y - TILE_SIZE, mirror::none);
        break;
    default:
        break;
    }
}

// The first pose that applies: in the air, ducking, running, asleep, drowsy, standing.
BITMAP* pondrel_picture(const attempt_state& attempt, const run_state& run, const controls& held,
                        const asset_catalogue& assets)
{
    if (attempt.pondrel_v_velocity != 0 || attempt.jump_height < 0)
        return assets.pondrel_jump;
    if (held.down)
        return assets.pondrel_duck;
    if (attempt.pondrel_h_velocity != 0)
        return run.animtimer % 2 == 0 ? assets.pondrel2 : assets.pondrel;
    switch (idle_state_of(attempt.idle_time)) {
    case idle_state::asleep:
        return assets.pondrel_sleep;
    case idle_state::drowsy:
        return assets.pondrel_duck;
    case idle_state::awake:
        break;
    }
    return assets.pondrel;
}

}  // namespace

void draw_tiles(const tile_map& map, const run_state& run, int screenscroll_h,
                const asset_catalogue& assets)
{
    const int first = first_visible_column(screenscroll_h);
    const int last = last_visible_column(screenscroll_h);
    for (int row = 0; row < VISIBLE_ROWS; row++) {
        const int y = row * TILE_SIZE;
        int blocks = 0;
        int blocks_x = 0;
        for (int column = first; column <= last; column++) {
            const int code = tile_at(map, run.level, row, column);
            const int x = column * TILE_SIZE + screenscroll_h;
            if (code == TILE_BLOCK) {
                blocks_x = blocks == 0 ? x : blocks_x;
                blocks++;
                continue;
            }
            // A run is drawn where it ends, so whatever overlaps it keeps its order with it.
            draw_block_run(assets.screenbuffer, assets.block, blocks_x, y, blocks);
            blocks = 0;
            draw_tile(code, x, y, run, assets);
        }
        draw_block_run(assets.screenbuffer, assets.block, blocks_x, y, blocks);
    }
}

void draw_notice(attempt_state& attempt, int screenscroll_h, const asset_catalogue& assets)
{
    if (attempt.notice_timer <= 0)
        return;
    // Anchored to the world sideways; rises a pixel a frame from where it was raised.
    textout_centre_ex(assets.screenbuffer, assets.blockfont, attempt.notice_text.c_str(),
                      attempt.notice_x + screenscroll_h,
                      attempt.notice_y + attempt.notice_timer - NOTICE_FRAMES,
                      makecol(255, 255, 255), -1);
    attempt.notice_timer--;
}

void draw_pondrel(const attempt_state& attempt, const run_state& run, const controls& held,
                  int screenscroll_h, unsigned tick, const asset_catalogue& assets)
{
    BITMAP* picture = pondrel_picture(attempt, run, held, assets);
    const int x = attempt.pondrel_x + screenscroll_h;
    const int y = attempt.pondrel_y;
    // Every picture faces right as stored.
    draw_masked(assets.screenbuffer, picture, x, y,
                attempt.pondrel_dir ? mirror::none : mirror::left_right);
    if (picture == assets.pondrel_sleep)
        snore_if_due(tick, assets);
}

void draw_flowers(const tile_map& map, const run_state& run, int screenscroll_h,
                  const asset_catalogue& assets)
{
    visit_visible_tiles(map, run.level, screenscroll_h, [&](int code, int x, int y) {
        if (code == TILE_FLOWER)
            draw_masked(assets.screenbuffer, assets.flower, x, y, mirror::none);
    });
}
