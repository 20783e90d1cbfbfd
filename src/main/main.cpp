// Quindle: starts the game, runs it until the window is closed, and shuts it down.
#include <allegro.h>
#include <getopt.h>

#include <cstdio>

#include "flow/program.h"
#include "main/startup.h"
#include "shell/recording.h"
#include "shell/settings.h"

namespace {

// --record FILE and --play FILE; false, with why, for anything else on the command line.
bool read_command_line(int argc, char** argv, settings& chosen, std::string& why)
{
    const option options[] = {{"record", required_argument, nullptr, 'r'},
                              {"play", required_argument, nullptr, 'p'},
                              {nullptr, 0, nullptr, 0}};
    opterr = 0;
    for (int c; (c = getopt_long(argc, argv, "", options, nullptr)) != -1;) {
        if (c == 'r') {
            chosen.record_path = optarg;
        } else if (c == 'p') {
            chosen.play_path = optarg;
        } else {
            why = std::string("unknown option or missing file: ") + argv[optind - 1];
            return false;
        }
    }
    if (optind < argc) {
        why = std::string("unexpected argument: ") + argv[optind];
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    static game g;
    settings chosen;
    std::string why;
    if (!read_command_line(argc, argv, chosen, why)) {
        std::fprintf(stderr, "quindle: %s\n", why.c_str());
        return 2;
    }
    if (!start_recording_or_playback(chosen, why) || !start_up(g, why)) {
        std::fprintf(stderr, "quindle: %s\n", why.c_str());
        return 1;
    }
    take_over_the_outside(g.display);
    run_program(g);
    shut_down(g);
    return finish_recording_or_playback(end_of(g.flow, g.run, g.attempt));
}
END_OF_MAIN()
