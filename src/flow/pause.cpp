#include "flow/pause.h"

#include <allegro.h>

#include "audio/pxtone.h"
#include "flow/focus_wait.h"
#include "frame/frame.h"
#include "presentation/screens.h"
#include "shell/clock.h"

namespace {

void open_pause(game& g)
{
    g.flow.paused = 1;
    g.flow.buttonpress = 1;
    g.flow.temp_timer = static_cast<int>(timer.load());
    g.flow.tune_position = pxtone_Tune_Stop();
    pxtone_Tune_Release();
    pxtone_Tune_Read(g.assets.pausetune, SHORT_TUNE_BYTES);
    pxtone_Tune_Start(0, 0);
    draw_pause_box(g.assets);
    show_screenbuffer(g);
}

// The box stands still: showing it sends nothing, but looks at F11.
void pause_pass(game& g)
{
    poll_joystick();
    show_screenbuffer(g);
    if (take_start_press(g.flow.buttonpress, read_controls(g.buttons)))
        g.flow.paused = 0;
    wait_for_focus(g.flow, true);
}

// The ticks of the pause are dropped, so no frame is caught up for them.
void resume(game& g)
{
    timer = static_cast<unsigned>(g.flow.temp_timer);
    pxtone_Tune_Stop();
    pxtone_Tune_Read(g.assets.leveltune[g.run.level], LEVEL_TUNE_BYTES);
    pxtone_Tune_Start(g.flow.tune_position, 0);
}

}  // namespace

void pause_test(game& g)
{
    // Between frames the pad is not polled: the start control reads as the last poll left it.
    const bool fresh_press = take_start_press(g.flow.buttonpress, read_controls(g.buttons));
    if (!fresh_press && !pause_request)
        return;
    open_pause(g);
    while (g.flow.paused == 1 && !exit_request) {
        const unsigned pass_tick = timer.load();
        pause_pass(g);
        if (g.flow.paused == 1)
            game_clock().wait_for_tick(pass_tick);
    }
    resume(g);
}
