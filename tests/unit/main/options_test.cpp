/*
 * Tests reading the command line and applying it to settings. `read` builds a real argv with the
 * program name first and passes it to `read_command_line`. `over_defaults` lays the result over
 * default-constructed settings. The tests check which action is chosen, which settings the options
 * change, that options override values from the settings file, the exact one-line refusal for each
 * bad input, and the help and version texts.
 */
#include "main/options.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

// The leading "quindle" is argv[0], which is why every expected error message begins with
// "quindle:".
command_line read(std::initializer_list<const char*> arguments)
{
    std::vector<std::string> words{"quindle"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // The argv entries point into the strings held by `words`, so `words` must stay alive until
    // `read_command_line` returns.
    std::vector<char*> argv;
    // Room for one more entry than there are words, for the null pointer that ends argv.
    argv.reserve(words.size() + 1);
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    // argc counts the words only, not the trailing null entry.
    return read_command_line(static_cast<int>(words.size()), argv.data());
}

settings over_defaults(const command_line& given)
{
    // Starting from defaults, any field the options leave alone keeps its default value.
    settings chosen;
    apply_command_line(given, chosen);
    return chosen;
}

}  // namespace

TEST(CommandLine, EachOptionSetsItsChoice)
{
    using action = command_line::action;
    EXPECT_EQ(read({}).what, action::play);
    EXPECT_EQ(read({"-h"}).what, action::help);
    EXPECT_EQ(read({"--help"}).what, action::help);
    EXPECT_EQ(read({"-V"}).what, action::version);
    EXPECT_EQ(read({"--version"}).what, action::version);
    // A help request decides the action even when another option comes before it.
    EXPECT_EQ(read({"--mute", "--help"}).what, action::help);

    // A numeric scale also turns automatic scaling off.
    settings s = over_defaults(read({"--scale", "3"}));
    EXPECT_EQ(s.window.scale, 3);
    EXPECT_FALSE(s.window.auto_scale);
    s = over_defaults(read({"--scale=auto"}));
    EXPECT_TRUE(s.window.auto_scale);
    EXPECT_TRUE(over_defaults(read({"--fullscreen"})).window.fullscreen);
    EXPECT_TRUE(over_defaults(read({"--mute"})).sound.mute);
    EXPECT_EQ(read({"--config", "/x/q.cfg"}).config_path, "/x/q.cfg");
    EXPECT_EQ(over_defaults(read({"--record", "run.rec"})).record_path, "run.rec");
    EXPECT_EQ(over_defaults(read({"--play=run.rec"})).play_path, "run.rec");
    // "--sca" is accepted as an unambiguous prefix of "--scale".
    EXPECT_EQ(over_defaults(read({"--sca", "2"})).window.scale, 2)
        << "a long option may be shortened";
}

TEST(CommandLine, OptionsOverrideTheSettingsFile)
{
    settings from_file;
    from_file.window.fullscreen = true;
    from_file.window.auto_scale = true;
    from_file.sound.music = 30;
    // `from_file` stands for settings already read from the file; the options are applied over
    // them in place.
    apply_command_line(read({"--window", "--scale", "2"}), from_file);
    EXPECT_FALSE(from_file.window.fullscreen);
    EXPECT_FALSE(from_file.window.auto_scale);
    EXPECT_EQ(from_file.window.scale, 2);
    EXPECT_EQ(from_file.sound.music, 30) << "what no option names stays as the file chose";

    settings untouched;
    untouched.window.fullscreen = true;
    apply_command_line(read({}), untouched);
    EXPECT_TRUE(untouched.window.fullscreen);
    // The two opposing window options are applied in order, so whichever comes later sets
    // fullscreen.
    apply_command_line(read({"--window", "--fullscreen"}), untouched);
    EXPECT_TRUE(untouched.window.fullscreen) << "the last of the two wins";
}

TEST(CommandLine, AWrongCommandLineIsRefusedWithOneLine)
{
    // Each case pairs arguments with the single error line expected for them; for example, an
    // empty "--pla=" is reported under the full option name "--play".
    const struct {
        std::initializer_list<const char*> arguments;
        const char* said;
    } cases[] = {
        {{"--frobnicate"}, "quindle: unrecognized option '--frobnicate'"},
        {{"--frob=1"}, "quindle: unrecognized option '--frob=1'"},
        {{"-x"}, "quindle: invalid option -- 'x'"},
        {{"--mute", "-hx"}, "quindle: invalid option -- 'x'"},
        {{"--scale"}, "quindle: option '--scale' requires an argument"},
        {{"--config"}, "quindle: option '--config' requires an argument"},
        {{"--record"}, "quindle: option '--record' requires an argument"},
        {{"--play"}, "quindle: option '--play' requires an argument"},
        {{"--mute=yes"}, "quindle: option '--mute' doesn't allow an argument"},
        {{"--help=me"}, "quindle: option '--help' doesn't allow an argument"},
        {{"--scale", "5"}, "quindle: invalid scale '5': give 1 to 4 or auto"},
        {{"--scale", "0"}, "quindle: invalid scale '0': give 1 to 4 or auto"},
        {{"--scale", "2x"}, "quindle: invalid scale '2x': give 1 to 4 or auto"},
        {{"--scale="}, "quindle: invalid scale '': give 1 to 4 or auto"},
        {{"--config="}, "quindle: option '--config' needs a file name, not an empty one"},
        {{"--record", ""}, "quindle: option '--record' needs a file name, not an empty one"},
        {{"--pla="}, "quindle: option '--play' needs a file name, not an empty one"},
        {{"level3"}, "quindle: unexpected argument 'level3'"},
        {{"--mute", "--", "--help"}, "quindle: unexpected argument '--help'"},
        {{"--record", "a", "--play", "b"}, "quindle: --record and --play cannot be used together"},
    };
    // Every case must produce the refuse action, and the message must match exactly.
    for (const auto& c : cases) {
        const command_line given = read(c.arguments);
        EXPECT_EQ(given.what, command_line::action::refuse) << c.said;
        EXPECT_EQ(given.error, c.said);
    }
    EXPECT_STREQ(TRY_HELP, "Try 'quindle --help'.");
}

TEST(CommandLine, HelpNamesEveryOptionAndTheSettingsFile)
{
    // The settings file path is passed in so the help text can show it on a line of its own.
    const std::string help = usage_text("/home/p/.config/quindle/quindle.cfg");
    for (const char* option : {"--help", "--version", "--scale N", "--fullscreen", "--window",
                               "--config FILE", "--record FILE", "--play FILE", "--mute"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    EXPECT_NE(help.find("\n/home/p/.config/quindle/quindle.cfg\n"), std::string::npos);
    EXPECT_EQ(version_text(), "quindle 0.1.0\n");
}
