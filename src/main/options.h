// The command line, GNU style: read before anything else starts, so that --help and --version
// need no display. The settings file is read between the two steps below, so that the options
// given override it.
#pragma once

#include <optional>
#include <string>

#include "shell/settings.h"

// What the command line asks for.
struct command_line {
    enum class action { play, help, version, refuse };
    action what = action::play;
    std::string error;        // for refuse: the one line that says what is wrong
    std::string config_path;  // --config; empty for the usual place
    // The options that override the settings file, when given.
    std::optional<int> scale;  // 0 for auto
    std::optional<bool> fullscreen;
    bool mute = false;
    std::string record_path;
    std::string play_path;
};

// Reads argv; never prints. argv may be reordered (as getopt_long does).
command_line read_command_line(int argc, char** argv);

// Puts the options given over what the settings file chose.
void apply_command_line(const command_line& given, settings& chosen);

// What --help prints; `settings_place` is where the settings file is looked for.
std::string usage_text(const std::string& settings_place);
// What --version prints.
std::string version_text();
// The second line after a refused command line.
extern const char* const TRY_HELP;
