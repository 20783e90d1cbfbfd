// What the player chose for this run of the program: from the settings file, then the command
// line over it. With neither, every field holds what the game has always done.
#pragma once

#include <string>

#include "shell/controls.h"

struct window_settings {
    int scale = 1;            // the window is this many times 800 x 600, 1 to 4
    bool auto_scale = false;  // the largest scale that fits the desktop, in place of `scale`
    bool fullscreen = false;
};

struct sound_settings {
    int music = 100;    // percent of the full level
    int effects = 100;  // percent of the full level
    bool mute = false;
};

struct settings {
    window_settings window;
    sound_settings sound;
    joystick_buttons buttons;
    std::string record_path;  // where to keep this run's controls; empty for none
    std::string play_path;    // a recording to play back in place of the devices; empty for none
};
