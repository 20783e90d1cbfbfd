/*
 * Turns argv into a command_line record and lays that record over the settings file's choices.
 * read_command_line walks the words with getopt_long and fills one field per option. It returns a
 * refusal with one line of text at the first bad option, empty file name, leftover word or clash,
 * so nothing is printed here. apply_command_line is the second step and copies only what was
 * given. The usage and version texts are built as strings for main to print.
 */
#include "main/options.h"

#include <getopt.h>

#include <cstring>

namespace {

// The values start at 256 so they can never equal a character that getopt_long returns for a short
// option such as 'h' or 'V'.
enum long_only { SCALE = 256, FULLSCREEN, WINDOW, CONFIG, RECORD, PLAY, MUTE };

// getopt_long needs the closing all-null entry to find the table's end; is_ours skips that entry
// by its null name.
const option OPTIONS[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"scale", required_argument, nullptr, SCALE},
    {"fullscreen", no_argument, nullptr, FULLSCREEN},
    {"window", no_argument, nullptr, WINDOW},
    {"config", required_argument, nullptr, CONFIG},
    {"record", required_argument, nullptr, RECORD},
    {"play", required_argument, nullptr, PLAY},
    {"mute", no_argument, nullptr, MUTE},
    {nullptr, 0, nullptr, 0},
};

// The leading ':' has getopt_long tell a missing argument from an unknown option, and say
// nothing itself.
constexpr const char* SHORT_OPTIONS = ":hV";

// Every other field keeps its default, so main reads only `what` and `error` from a refusal.
command_line refused(const std::string& why)
{
    command_line refusal;
    refusal.what = command_line::action::refuse;
    refusal.error = "quindle: " + why;
    return refusal;
}

// The option as it was written, without an attached "=value".
std::string as_written(const char* argument)
{
    const char* equals = std::strchr(argument, '=');
    return equals ? std::string(argument, equals) : std::string(argument);
}

// This tells a known long option that was given an unwanted "=value" apart from an unknown short
// option; both reach complaint_about as '?'.
bool is_ours(int value)
{
    for (const option& o : OPTIONS)
        if (o.name && o.val == value)
            return true;
    return false;
}

// Only long options take arguments here, so a missing one or one too many is a long option's,
// and getopt_long has moved past it.
std::string complaint_about(int found, const char* last_argument)
{
    if (found == ':')
        return "option '" + as_written(last_argument) + "' requires an argument";
    // For example, "--mute=yes" comes back as '?' with optopt set to MUTE, which is ours, so the
    // words are "option '--mute' doesn't allow an argument". An unknown "-x" leaves optopt at 'x',
    // and an unknown "--foo" leaves it at 0.
    if (optopt != 0 && is_ours(optopt))
        return "option '" + as_written(last_argument) + "' doesn't allow an argument";
    if (optopt != 0)
        return std::string("invalid option -- '") + char(optopt) + "'";
    return "unrecognized option '" + std::string(last_argument) + "'";
}

bool read_scale(const char* text, int& scale)
{
    // "auto" is stored as 0, which apply_command_line reads as turning auto-scaling on.
    if (std::strcmp(text, "auto") == 0) {
        scale = 0;
        return true;
    }
    // Only a single digit from 1 to 4 passes: "3" gives 3, while "5", "03" and "" are refused.
    if (std::strlen(text) == 1 && text[0] >= '1' && text[0] <= '4') {
        scale = text[0] - '0';
        return true;
    }
    return false;
}

// An empty file name is a slip (an unset variable in a script), never a wish for the usual
// file or for none.
bool take_file_name(const char* text, std::string& path)
{
    if (text[0] == '\0')
        return false;
    path = text;
    return true;
}

std::string empty_file_name(const char* option)
{
    return std::string("option '--") + option + "' needs a file name, not an empty one";
}

}  // namespace

const char* const TRY_HELP = "Try 'quindle --help'.";

command_line read_command_line(int argc, char** argv)
{
    command_line given;
    // 0, not 1: getopt's state starts afresh, as for a program of its own.
    optind = 0;
    // With opterr at 0, getopt_long prints nothing of its own, so every message comes from
    // complaint_about.
    opterr = 0;
    int found = 0;
    int scale = 0;
    // Read once, before any other thread starts.
    // NOLINTNEXTLINE(concurrency-mt-unsafe)
    while ((found = getopt_long(argc, argv, SHORT_OPTIONS, OPTIONS, nullptr)) != -1) {
        switch (found) {
        // A later --help or --version overrides an earlier one. Any bad option anywhere on the
        // line still refuses, even after --help.
        case 'h':
            given.what = command_line::action::help;
            break;
        case 'V':
            given.what = command_line::action::version;
            break;
        case SCALE:
            if (!read_scale(optarg, scale))
                return refused("invalid scale '" + std::string(optarg) + "': give 1 to 4 or auto");
            given.scale = scale;
            break;
        case FULLSCREEN:
            given.fullscreen = true;
            break;
        case WINDOW:
            given.fullscreen = false;
            break;
        case CONFIG:
            if (!take_file_name(optarg, given.config_path))
                return refused(empty_file_name("config"));
            break;
        case RECORD:
            if (!take_file_name(optarg, given.record_path))
                return refused(empty_file_name("record"));
            break;
        case PLAY:
            if (!take_file_name(optarg, given.play_path))
                return refused(empty_file_name("play"));
            break;
        case MUTE:
            given.mute = true;
            break;
        default:
            return refused(complaint_about(found, argv[optind - 1]));
        }
    }
    // getopt_long moves non-option words to the end, so any word left at optind is extra. Only the
    // first such word is named.
    if (optind < argc)
        return refused("unexpected argument '" + std::string(argv[optind]) + "'");
    // This is checked after the whole line is read, so the order of the two options makes no
    // difference.
    if (!given.record_path.empty() && !given.play_path.empty())
        return refused("--record and --play cannot be used together");
    return given;
}

void apply_command_line(const command_line& given, settings& chosen)
{
    // A given scale of 0 turns auto on and keeps the file's scale number. A scale of 2 turns auto
    // off and sets the scale to 2.
    if (given.scale) {
        chosen.window.auto_scale = *given.scale == 0;
        if (*given.scale != 0)
            chosen.window.scale = *given.scale;
    }
    if (given.fullscreen)
        chosen.window.fullscreen = *given.fullscreen;
    // --mute can only turn sound off; leaving it out keeps the file's choice.
    if (given.mute)
        chosen.sound.mute = true;
    // The file paths are always copied and stay empty when not given.
    chosen.record_path = given.record_path;
    chosen.play_path = given.play_path;
}

std::string usage_text(const std::string& settings_place)
{
    return "Usage: quindle [OPTION]...\n"
           "Steer the pondrel through five levels of a side-scrolling platform game.\n"
           "\n"
           "  -h, --help           show this help and exit\n"
           "  -V, --version        show the version and exit\n"
           "      --scale N        make the window N times 800 x 600 (N from 1 to 4), or\n"
           "                         'auto' for the largest that fits the screen\n"
           "      --fullscreen     fill the screen\n"
           "      --window         play in a window, whatever the settings file says\n"
           "      --config FILE    read the settings from FILE\n"
           "      --record FILE    keep this game's controls in FILE\n"
           "      --play FILE      play back the game kept in FILE\n"
           "      --mute           play neither music nor sound effects\n"
           "\n"
           "The settings (keys, pad buttons, window, sound levels) are read from\n" +
           settings_place +
           "\n"
           "($XDG_CONFIG_HOME/quindle/quindle.cfg, or ~/.config/quindle/quindle.cfg);\n"
           "the options override them. The manual page, quindle(6), shows the file.\n";
}

std::string version_text()
{
    return std::string("quindle ") + QUINDLE_VERSION + "\n";
}
