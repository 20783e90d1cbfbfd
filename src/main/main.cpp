// Quindle: starts the game, runs it until the window is closed, and shuts it down.
#include <allegro.h>
#include <getopt.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "flow/program.h"
#include "main/startup.h"
#include "shell/settings.h"

namespace {

constexpr const char* USAGE = "usage: quindle [--scale 1-4|auto] [--fullscreen]\n";

// The window's size from the command line; false on anything it does not know.
bool read_command_line(int argc, char** argv, settings& chosen)
{
    const option options[] = {{"scale", required_argument, nullptr, 's'},
                              {"fullscreen", no_argument, nullptr, 'f'},
                              {nullptr, 0, nullptr, 0}};
    int option_name = 0;
    while ((option_name = getopt_long(argc, argv, "", options, nullptr)) != -1) {
        if (option_name == 'f') {
            chosen.window.fullscreen = true;
        } else if (option_name == 's' && std::strcmp(optarg, "auto") == 0) {
            chosen.window.auto_scale = true;
        } else if (option_name == 's' && std::strlen(optarg) == 1 && optarg[0] >= '1' &&
                   optarg[0] <= '4') {
            chosen.window.scale = optarg[0] - '0';
            chosen.window.auto_scale = false;
        } else {
            return false;
        }
    }
    return optind == argc;
}

}  // namespace

int main(int argc, char** argv)
{
    static game g;
    settings chosen;
    if (!read_command_line(argc, argv, chosen)) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    g.window.chosen = chosen.window;
    std::string why;
    if (!start_up(g, why)) {
        std::fprintf(stderr, "quindle: %s\n", why.c_str());
        return 1;
    }
    run_program(g);
    shut_down(g);
    return 0;
}
END_OF_MAIN()
