#include "main/startup.h"

#include <allegro.h>
#include <alsa/asoundlib.h>
#include <xalleg.h>

#include <cstdlib>
#include <ctime>

#include "audio/mix_level.h"
#include "audio/music_player.h"
#include "audio/pxtone.h"
#include "quindle_icon.xpm"
#include "shell/callbacks.h"
#include "shell/data_file_check.h"
#include "shell/ending_watch.h"

extern void* allegro_icon;

namespace {

std::string executable_path()
{
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    path[length] = '\0';
    return path;
}

// ALSA writes a line to stderr for every device it probes and misses; without a sound device
// the game plays silent, which is no fault worth a screenful of messages.
void ignore_alsa_message(const char*, int, const char*, int, const char*, ...) {}

// Finds the data file, reads it once and proves its bytes sound before Allegro or the window
// sees them; the game's objects are later built from those very bytes.
bool find_checked_data_file(checked_data_file& checked, std::string& why)
{
    const data_file_places where = data_file_places_for(executable_path());
    const std::string data_file = find_data_file(where);
    if (data_file.empty()) {
        why = "cannot find the data file: looked for " + where.places[0] + ", " + where.places[1] +
              " and " + where.places[2];
        return false;
    }
    why = check_data_file(data_file, checked);
    return why.empty();
}

// The window's icon and class are taken at initialisation, so both come first; the class lets
// a desktop launcher recognise the game's window. A display that never answers ends the game.
bool start_library(std::string& why)
{
    allegro_icon = quindle_icon;
    xwin_set_window_name("quindle", "Quindle");
    end_at_once_when_the_display_closes();
    expect_display_answer();
    const bool started = allegro_init() == 0;
    display_answered();
    if (!started)
        why = "cannot start: no X display could be opened (is DISPLAY set?)";
    return started;
}

void start_input()
{
    install_mouse();
    show_os_cursor(MOUSE_CURSOR_ARROW);
    install_keyboard();
    // The close button and the signals are the only ways out; no key combination ends the game.
    three_finger_flag = FALSE;
    install_joystick(JOY_TYPE_AUTODETECT);
}

// Without a sound device the game plays silent; this cannot fail.
void start_sound()
{
    snd_lib_error_set_handler(ignore_alsa_message);
    use_full_mix_level();
    install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, nullptr);
    set_volume(DIGIVOLUME, MIDIVOLUME);
    pxtone_Ready(nullptr, 2, 44100, 16, 0.1f, -1, nullptr);
    pxtone_Tune_SetVolume(1.0f);
}

// The window as the player chose it: 800 x 600 times the scale, or the whole screen.
bool open_window(game_window& window, std::string& why)
{
    return open_game_window(window, "QUINDLE", quindle_icon, why);
}

// The 60 Hz clock and the callbacks for the close button and the focus.
void start_clock_and_callbacks()
{
    srand(static_cast<unsigned>(time(nullptr)));
    set_display_switch_mode(SWITCH_BACKGROUND);
    set_close_button_callback(exit_game);
    install_timer();
    install_int_ex(timer_handler, BPS_TO_TIMER(60));
    watch_the_library();
    set_display_switch_callback(SWITCH_OUT, pause_game);
    set_display_switch_callback(SWITCH_IN, unpause_game);
}

// The game's objects from the checked bytes, and the program's first state.
bool load_game(game& g, const checked_data_file& data_file, std::string& why)
{
    if (!load_assets(g.assets, data_file, why))
        return false;
    // The game passes a generous byte count with each tune; the player reads no more than this.
    for (const tune_object& tune : tune_objects(g.assets))
        music_note_tune_size(tune.data, tune.size);
    g.buttons = default_joystick_buttons();
    load_layouts(g.map);
    g.flow = flow_state{};
    g.display = screen;
    return true;
}

}  // namespace

// The steps in their fixed order; the first that fails says why in `why`.
bool start_up(game& g, std::string& why)
{
    start_ending_watch();
    checked_data_file data_file;
    if (!find_checked_data_file(data_file, why) || !start_library(why))
        return false;
    start_input();
    start_sound();
    if (!open_window(g.window, why))
        return false;
    start_clock_and_callbacks();
    return load_game(g, data_file, why);
}

void shut_down(game& g)
{
    pxtone_Tune_Release();
    pxtone_Release();
    release_assets(g.assets);
}
