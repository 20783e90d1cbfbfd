#include "frame/frame.h"

#include <allegro.h>

#include "player/collision.h"
#include "player/hazards.h"
#include "player/idle.h"
#include "player/movement.h"
#include "presentation/camera.h"
#include "presentation/playfield.h"
#include "presentation/sky.h"
#include "presentation/window_copy.h"

void advance_frame_counters(run_state& run, attempt_state& attempt, unsigned tick)
{
    if (tick % static_cast<unsigned>(10 / attempt.pondrel_speed) == 0)
        run.animtimer++;
    if (tick % 120 == 0)
        run.cloudtimer++;
    other_timer = other_timer + 1;
    attempt.lightning_timer--;
    run.score_timer++;
    run.movement_timer++;
    run.jump_timer++;
}

void run_frame(game& g)
{
    poll_joystick();
    play_frame(g, read_controls(g.buttons));
}

void play_frame(game& g, const controls& held)
{
    g.held = held;
    update_pondrel_velocity(g.attempt, g.run, g.held, g.assets);
    move_pondrel(g.attempt, g.map, g.run.level, g.held, g.assets);
    update_camera(g.screenscroll_h, g.attempt);
    update_idle(g.attempt, g.held, g.screenscroll_h, g.assets);
    draw_background(g.run, g.attempt, g.screenscroll_h, timer.load(), g.flow.sky_flashes, g.assets);
    draw_tiles(g.map, g.run, g.screenscroll_h, g.assets);
    draw_notice(g.attempt, g.screenscroll_h, g.assets);
    draw_pondrel(g.attempt, g.run, g.held, g.screenscroll_h, timer.load(), g.assets);
    draw_flowers(g.map, g.run, g.screenscroll_h, g.assets);
    draw_foreground_clouds(g.run, g.screenscroll_h, g.assets);
    check_pickups(g.attempt, g.run, g.map, g.assets);
    advance_frame_counters(g.run, g.attempt, timer.load());
    show_screenbuffer(g);
}

// Compared as a difference so that the clock starting at 0 (other_timer then sits at "-1") or
// wrapping round does not stall the game.
bool frame_due(unsigned tick)
{
    return static_cast<int>(tick - other_timer) > 0;
}

namespace {

// Lets all but the last MAX_CATCH_UP_FRAMES due ticks pass without frames, as the pause and the
// intro card let theirs pass.
void drop_stale_ticks(unsigned tick)
{
    if (static_cast<int>(tick - other_timer) > MAX_CATCH_UP_FRAMES)
        other_timer = tick - MAX_CATCH_UP_FRAMES;
}

}  // namespace

int run_due_frames(game& g)
{
    int frames = 0;
    while (frame_due(timer.load()) && !exit_request) {
        // Ticks that a stopped process gets all at once when it goes on may arrive during a batch.
        drop_stale_ticks(timer.load());
        run_frame(g);
        frames++;
    }
    return frames;
}

// Most frames change only part of the screen (the pondrel standing, a card, the pause box):
// only the rows that changed go to the window. F11 is looked at here, on every screen.
void show_screenbuffer(game& g)
{
    tend_game_window(g.window, g.display);
    show_game_window(g.window, g.assets.screenbuffer, g.display);
}
