// What the player chose for this run of the program: from the settings file, then the command
// line over it. With neither, every field holds what the game has always done.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/controls.h"

struct window_settings {
    int scale = 1;            // the window is this many times 800 x 600, 1 to 4
    bool auto_scale = false;  // the largest scale that fits the desktop, in place of `scale`
    bool fullscreen = false;
    bool flashes = true;  // the last level's lightning lights up the whole sky
};

struct sound_settings {
    int music = 100;    // percent of the full level
    int effects = 100;  // percent of the full level
    bool mute = false;
};

struct settings {
    window_settings window;
    sound_settings sound;
    key_bindings keys = default_key_bindings();
    joystick_buttons buttons;
    std::string record_path;  // where to keep this run's controls; empty for none
    std::string play_path;    // a recording to play back in place of the devices; empty for none
};

// The settings file's usual place: $XDG_CONFIG_HOME/quindle/quindle.cfg, or
// $HOME/.config/quindle/quindle.cfg when XDG_CONFIG_HOME is unset, empty or not an absolute
// path. Either argument may be null.
std::string settings_file_place(const char* xdg_config_home, const char* home);
// The same, from this process's environment.
std::string settings_file_place();

// Reads the settings file at `path` over `chosen`, through the library's own configuration
// routines; the file is never written, and only a regular file is read. Each setting that is
// wrong keeps its value in `chosen` and adds one line to `complaints` naming the file, the
// setting and the value kept; past six such lines, five are kept and a sixth says how many
// more there were. A file that cannot be read, or whose bytes are not text the game reads,
// adds one line and leaves `chosen` as it was. When `missing_is_normal`, as at its usual
// place, a file that does not exist or lies behind a folder that cannot be entered adds
// nothing.
void read_settings_file(const std::string& path, bool missing_is_normal, settings& chosen,
                        std::vector<std::string>& complaints);
// The same for bytes already read from the file at `path`.
void read_settings_text(const std::string& path, std::string_view text, settings& chosen,
                        std::vector<std::string>& complaints);

// A key's name as the settings file writes it (the library's KEY_ constant without "KEY_"),
// and back; 0 and "" for none.
std::string key_name(int key_code);
int key_named(const std::string& name);
