/*
 * Builds small levels for movement tests by writing tile codes into the layer of the level being
 * played. It places the pondrel and steps it through the per-frame updates in a fixed order:
 * velocity, movement, camera, idle and pickups, then the frame counters and the timer. Hazards are
 * checked only when a test calls hazards().
 */
#include "pondrel_stage.h"

#include "presentation/camera.h"

void pondrel_stage::put(int row, int column, int code)
{
    map->cells[run.level][row][column] = code;
}

void pondrel_stage::put_row(int row, int first_column, int last_column, int code)
{
    // Both ends are inclusive; a first column past the last writes nothing.
    for (int column = first_column; column <= last_column; column++)
        put(row, column, code);
}

void pondrel_stage::floor(int row)
{
    put_row(row, 0, MAP_COLUMNS - 1, TILE_BLOCK);
}

void pondrel_stage::use_real_layouts()
{
    load_layouts(*map);
}

void pondrel_stage::place(int x, int y)
{
    attempt.pondrel_x = x;
    attempt.pondrel_y = y;
    reset_pondrel(attempt);
}

void pondrel_stage::stand_on(int floor_row, int x)
{
    place(x, standing_y(floor_row));
}

void pondrel_stage::frame()
{
    update_pondrel_velocity(attempt, run, held, assets);
    move_pondrel(attempt, *map, run.level, held, assets);
    update_camera(screenscroll_h, attempt);
    update_idle(attempt, held, screenscroll_h, assets);
    check_pickups(attempt, run, *map, assets);
    advance_frame_counters(run, attempt, timer.load());
    timer++;
}

void pondrel_stage::frames(int count)
{
    for (int i = 0; i < count; i++)
        frame();
}

attempt_outcome pondrel_stage::hazards()
{
    return check_hazards(attempt, run, *map, assets);
}

int standing_y(int floor_row)
{
    return floor_row * TILE_SIZE - FIXTURE_PONDREL_H;
}
