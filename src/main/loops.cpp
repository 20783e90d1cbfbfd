#include "main/loops.h"

#include "flow/run.h"
#include "flow/screens.h"
#include "flow/title.h"
#include "main/frame.h"

void run_program(game& g)
{
    // The first tune read sets the music library up, which takes tens of milliseconds: the
    // title goes on the window before it, so the game shows itself as soon as it can.
    draw_title_screen(g.assets);
    show_screenbuffer(g);
    while (!exit_request) {
        show_title(g);
        play_run(g);
    }
}
