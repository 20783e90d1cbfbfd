// Quindle: reads the command line and the settings, starts the game, runs it until the window
// is closed, and shuts it down.
#include <allegro.h>

#include <cstdio>

#include "audio/sound_seam.h"
#include "flow/program.h"
#include "main/options.h"
#include "main/startup.h"
#include "shell/press_latch.h"
#include "shell/recording.h"
#include "shell/settings.h"

namespace {

enum exit_status { SUCCESS = 0, REFUSED = 2 };

// The settings file, then the options over it; each wrong setting says one line.
settings choose_settings(const command_line& given)
{
    const bool usual_place = given.config_path.empty();
    const std::string path = usual_place ? settings_file_place() : given.config_path;
    settings chosen;
    std::vector<std::string> complaints;
    read_settings_file(path, usual_place, chosen, complaints);
    for (const std::string& line : complaints)
        std::fprintf(stderr, "%s\n", line.c_str());
    apply_command_line(given, chosen);
    return chosen;
}

// The sound levels are set before start-up, which gives the music player its volume.
void use_sound_settings(const sound_settings& sound)
{
    set_sound_levels(sound.mute ? 0 : sound.music, sound.mute ? 0 : sound.effects);
}

void use_control_settings(game& g, const settings& chosen)
{
    g.buttons = chosen.buttons;
    bind_keys(chosen.keys);
    install_press_callbacks();
}

}  // namespace

int main(int argc, char** argv)
{
    const command_line given = read_command_line(argc, argv);
    switch (given.what) {
    case command_line::action::help:
        std::fputs(usage_text(settings_file_place()).c_str(), stdout);
        return SUCCESS;
    case command_line::action::version:
        std::fputs(version_text().c_str(), stdout);
        return SUCCESS;
    case command_line::action::refuse:
        std::fprintf(stderr, "%s\n%s\n", given.error.c_str(), TRY_HELP);
        return REFUSED;
    case command_line::action::play:
        break;
    }
    const settings chosen = choose_settings(given);
    use_sound_settings(chosen.sound);

    static game g;
    g.window.chosen = chosen.window;
    std::string why;
    if (!start_recording_or_playback(chosen, why) || !start_up(g, why)) {
        std::fprintf(stderr, "quindle: %s\n", why.c_str());
        return 1;
    }
    use_control_settings(g, chosen);
    g.flow.sky_flashes = sky_flashes_for_this_game(chosen);
    take_over_the_outside(g.assets.screenbuffer);
    run_program(g);
    shut_down(g);
    return finish_recording_or_playback(end_of(g.flow, g.run, g.attempt));
}
END_OF_MAIN()
