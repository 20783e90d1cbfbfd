/*
 * Drives one run: a fresh run state, then attempts that each show the intro card, loop the level
 * tune and play frames until check_hazards ends them, then the end card's wait for a start press.
 */
#include "flow/run.h"

#include <allegro.h>

#include <cstdlib>

#include "audio/pxtone.h"
#include "audio/sound_seam.h"
#include "flow/focus_wait.h"
#include "flow/pause.h"
#include "frame/frame.h"
#include "player/movement.h"
#include "presentation/screens.h"
#include "presentation/sky.h"
#include "shell/clock.h"

namespace {

constexpr int CHEAT_LIVES = 30;
constexpr int LAST_LEVEL = 4;
constexpr unsigned INTRO_CARD_MS = 1500;

// The tune plays from position 0, then the loop flag is set: 1 repeats the level and credits
// tunes, and 0 plays game-over once.
void start_tune(const void* tune, int bytes, int loop)
{
    pxtone_Tune_Read(tune, bytes);
    pxtone_Tune_Start(0, 0);
    pxtone_Tune_SetLoop(loop);
}

void end_of_run_pass(game& g)
{
    poll_joystick();
    show_screenbuffer(g);
    if (take_start_press(g.flow.buttonpress, read_controls(g.buttons))) {
        pxtone_Tune_Stop();
        play_effect(g.assets.blipsound);
        g.flow.gamestart = 0;
    }
    wait_for_focus(g.flow, true);
}

// A start control still held from play counts only once it has been released.
void wait_on_card(game& g)
{
    g.flow.buttonpress = 1;
    while (g.flow.gamestart == 1 && !exit_request) {
        const unsigned pass_tick = timer.load();
        end_of_run_pass(g);
        // No wait follows the pass that cleared gamestart, so the title follows at once.
        if (g.flow.gamestart == 1)
            game_clock().wait_for_tick(pass_tick);
    }
}

}  // namespace

void start_run(run_state& run, const flow_state& flow)
{
    run = run_state{};
    if (flow.cheating == 1)
        run.lives = CHEAT_LIVES;
}

void play_run(game& g)
{
    start_run(g.run, g.flow);
    // Ends when lives reach 0 or the level passes LAST_LEVEL; play_attempt's outcome is not read
    // here, only these run fields.
    while (!exit_request && g.run.lives > 0 && g.run.level <= LAST_LEVEL) {
        start_attempt(g);
        play_attempt(g);
        g.attempt.notice_text.clear();
    }
    end_run(g);
}

void start_attempt(game& g)
{
    const world_point start = start_position(g.map, g.run.level, g.run.checkpoint);
    g.attempt.pondrel_x = start.x;
    g.attempt.pondrel_y = start.y;
    reset_pondrel(g.attempt);
    g.attempt.notice_timer = 0;
    g.attempt.notice_text.clear();
    draw_intro_card(g.assets, g.run.lives, g.run.level);
    show_screenbuffer(g);
    game_clock().rest(INTRO_CARD_MS);
    start_tune(g.assets.leveltune[g.run.level], LEVEL_TUNE_BYTES, 1);
    // Set after the card's 1.5 s rest, so the ticks of that rest are not caught up as frames.
    other_timer = timer - 1;
    g.attempt.lightning_timer = lightning_wait(rand() % 300 + 1);
    g.attempt.idle_time = 0;
}

attempt_outcome play_attempt(game& g)
{
    while (!exit_request) {
        run_due_frames(g);
        const attempt_outcome outcome = check_hazards(g.attempt, g.run, g.map, g.assets);
        // Any outcome but going_on returns before the pause test and the tune refresh.
        if (outcome != attempt_outcome::going_on)
            return outcome;
        pause_test(g);
        sounds().keep_tune_audible();
        const unsigned now = timer.load();
        // Sleeps only when no frame is due, so frames that fell behind run on the next pass
        // without a wait.
        if (!frame_due(now))
            game_clock().wait_for_tick(now);
    }
    return attempt_outcome::going_on;
}

void end_run(game& g)
{
    clear_to_grey(g.assets);
    // With neither branch taken, as after an exit request, no tune starts, and wait_on_card
    // returns at once because it also checks exit_request.
    if (g.run.lives == 0) {
        start_tune(g.assets.gameovertune, SHORT_TUNE_BYTES, 0);
        draw_game_over_card(g.assets);
    } else if (g.run.level == LAST_LEVEL + 1) {
        start_tune(g.assets.creditstune, SHORT_TUNE_BYTES, 1);
        draw_ending_card(g.assets, g.run.score_timer);
    }
    wait_on_card(g);
}
