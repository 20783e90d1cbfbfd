#include "flow/title.h"

#include <allegro.h>

#include "audio/pxtone.h"
#include "audio/sound_seam.h"
#include "flow/focus_wait.h"
#include "frame/frame.h"
#include "presentation/screens.h"
#include "shell/clock.h"

namespace {

constexpr int FLASHES = 8;
constexpr unsigned FLASH_HALF_MS = 100;

// Each half of a flash is drawn in the back buffer and shown: a window larger than the
// picture takes it scaled, as it takes every frame.
void show_prompt(game& g, int colour)
{
    draw_title_prompt(g.assets, g.assets.screenbuffer, colour);
    show_screenbuffer(g);
    game_clock().rest(FLASH_HALF_MS);
}

void flash_prompt(game& g)
{
    for (int i = 0; i < FLASHES && !exit_request; i++) {
        show_prompt(g, makecol(100, 100, 100));
        show_prompt(g, makecol(255, 255, 255));
    }
}

// The start press: the code decides the sound and, once typed, every later run's lives.
void start_from_title(game& g)
{
    pxtone_Tune_Stop();
    if (code_typed(g.flow.cheattrack)) {
        g.flow.cheating = 1;
        play_effect(g.assets.deathsound);
    } else {
        play_effect(g.assets.winsound);
    }
    flash_prompt(g);
    g.flow.gamestart = 1;
}

void title_pass(game& g)
{
    poll_joystick();
    const controls held = read_title_controls(g.buttons);
    show_screenbuffer(g);
    record_code_letters(g.flow, held);
    if (take_start_press(g.flow.buttonpress, held))
        start_from_title(g);
    wait_for_focus(g.flow, g.flow.gamestart == 0);
}

}  // namespace

void show_title(game& g)
{
    // The screen stands still until the start press: it is drawn once. It goes on the window
    // before the tune is read, because the first read sets the music library up, which takes
    // tens of milliseconds.
    draw_title_screen(g.assets);
    show_screenbuffer(g);
    pxtone_Tune_Read(g.assets.titletune, SHORT_TUNE_BYTES);
    pxtone_Tune_Start(0, 0);
    pxtone_Tune_SetLoop(0);
    while (g.flow.gamestart == 0 && !exit_request) {
        const unsigned pass_tick = timer.load();
        title_pass(g);
        if (g.flow.gamestart == 0)
            game_clock().wait_for_tick(pass_tick);
    }
}

void record_code_letters(flow_state& flow, const controls& held)
{
    const struct {
        bool held;
        char letter;
    } letters[] = {{held.up, 'U'},    {held.down, 'D'}, {held.left, 'L'},
                   {held.right, 'R'}, {held.jump, 'X'}, {held.run, 'Z'}};
    bool any_held = false;
    for (const auto& l : letters)
        any_held = any_held || l.held;
    if (!any_held)
        flow.cheatpress = 0;
    if (flow.cheatpress != 0)
        return;
    for (const auto& l : letters)
        if (l.held) {
            flow.cheattrack += l.letter;
            flow.cheatpress = 1;
        }
}

bool code_typed(const std::string& cheattrack)
{
    const std::size_t length = cheattrack.size();
    const std::size_t cheatstart = length > 9 ? length - 10 : 0;
    return cheattrack.compare(cheatstart, std::string::npos, SECRET_CODE) == 0;
}
