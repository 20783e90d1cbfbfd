/*
 * Alternates title and run until an exit is requested; the check runs once per round.
 */
#include "flow/program.h"

#include "flow/run.h"
#include "flow/title.h"

void run_program(game& g)
{
    while (!exit_request) {
        show_title(g);
        play_run(g);
    }
}
