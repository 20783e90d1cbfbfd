/*
 * Checks how the game reads its settings file: sections of keys, joystick buttons, video and
 * sound, the one-line complaint made for each wrong line or for a file it will not read, and where
 * the file is looked for. SettingsFileTest gives each test a folder from mkdtemp and a read helper
 * that starts from default settings with no complaints, so each case sees only what its own file
 * brings. Key names are checked against the library's KEY_ constants.
 */
#include "shell/settings.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A folder of its own for each test's files, removed afterwards.
class SettingsFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/quindle-settings-XXXXXX";
        // mkdtemp fills in the six X's in place, so the pattern must be a writable array, not a
        // string literal.
        folder = mkdtemp(pattern);
        path = folder + "/quindle.cfg";
    }
    void TearDown() override
    {
        chmod(path.c_str(), 0600);
        std::remove(path.c_str());
        rmdir((folder + "/sub").c_str());
        rmdir(folder.c_str());
    }
    void write(const std::string& text) { std::ofstream(path) << text; }
    // missing_is_normal says the file is at its usual place, where a missing file is no mistake;
    // complaints are cleared first so each read is checked alone.
    settings read(bool missing_is_normal = true)
    {
        settings chosen;
        complaints.clear();
        read_settings_file(path, missing_is_normal, chosen, complaints);
        return chosen;
    }
    std::string folder;
    std::string path;
    std::vector<std::string> complaints;
};

// Every value differs from the game's own, so a setting that is read wrongly or not at all shows
// up; jump has two keys and run a lower-case name.
const char* const GOOD_FILE = R"(# every setting, none at its default
[keys]
up = W
down = S
left = A
right = D
jump = SPACE K
run = lshift
backdash = Q
start = P
[joystick]
jump = 1
run = 3
backdash = 4
start = 9
[video]
scale = auto
fullscreen = 1
flashes = 0
[sound]
music = 40
effects = 0
)";

}  // namespace

TEST_F(SettingsFileTest, AGoodFileSetsEveryChoiceAndSaysNothing)
{
    write(GOOD_FILE);
    const settings s = read();
    // The text after << is built only when the check fails, so front() is called only when there
    // is a complaint to show.
    EXPECT_TRUE(complaints.empty()) << complaints.front();
    const struct {
        const key_pair& keys;
        int first;
        int second;
    } keys[] = {{s.keys.up, KEY_W, 0},           {s.keys.down, KEY_S, 0},
                {s.keys.left, KEY_A, 0},         {s.keys.right, KEY_D, 0},
                {s.keys.jump, KEY_SPACE, KEY_K}, {s.keys.run, KEY_LSHIFT, 0},
                {s.keys.backdash, KEY_Q, 0},     {s.keys.start, KEY_P, 0}};
    for (const auto& k : keys) {
        EXPECT_EQ(k.keys.first, k.first);
        EXPECT_EQ(k.keys.second, k.second);
    }
    EXPECT_EQ(s.buttons.jumpbutton, 1);
    EXPECT_EQ(s.buttons.runbutton, 3);
    EXPECT_EQ(s.buttons.backdashbutton, 4);
    EXPECT_EQ(s.buttons.startbutton, 9);
    EXPECT_TRUE(s.window.auto_scale);
    EXPECT_TRUE(s.window.fullscreen);
    EXPECT_FALSE(s.window.flashes);
    EXPECT_EQ(s.sound.music, 40);
    EXPECT_EQ(s.sound.effects, 0);
}

TEST_F(SettingsFileTest, WithoutAFileEveryChoiceIsTheGamesOwn)
{
    const settings s = read();
    EXPECT_TRUE(complaints.empty());
    // Only up is compared with default_key_bindings; jump, start and the joystick's start button
    // are pinned to X, ENTER and 7.
    const key_bindings game_keys = default_key_bindings();
    EXPECT_EQ(s.keys.jump.first, KEY_X);
    EXPECT_EQ(s.keys.start.first, KEY_ENTER);
    EXPECT_EQ(s.keys.up.first, game_keys.up.first);
    EXPECT_EQ(s.keys.up.second, 0);
    EXPECT_EQ(s.buttons.startbutton, 7);
    EXPECT_EQ(s.window.scale, 1);
    EXPECT_FALSE(s.window.auto_scale || s.window.fullscreen);
    EXPECT_TRUE(s.window.flashes);
    EXPECT_EQ(s.sound.music, 100);
    EXPECT_EQ(s.sound.effects, 100);
}

// Each wrong line says one line naming the file, the setting and the value kept; only that
// setting falls back, and the good line beside it is taken.
TEST_F(SettingsFileTest, EachWrongSettingSaysOneLineAndKeepsItsDefault)
{
    // The value after 'using' is that setting's default: X for jump, ENTER for start, 0, 7 and 2
    // for the joystick's jump, start and run, scale 1, fullscreen 0, flashes 1, and 100 for both
    // volumes. A ';' is no comment mark, so 'scale = 2   ; twice' is refused whole.
    const struct {
        const char* section;
        const char* line;
        const char* said;  // after "quindle: FILE: "
    } cases[] = {
        {"keys", "jump = FOO", "[keys] jump = FOO: no key is named FOO; using X"},
        {"keys", "jump = X KEY_Y", "[keys] jump = X KEY_Y: no key is named KEY_Y; using X"},
        {"keys", "jump = A B C", "[keys] jump = A B C: more than two keys; using X"},
        {"keys", "start =", "[keys] start: empty; using ENTER"},
        {"keys", "jmup = SPACE", "[keys] jmup: not a setting; ignored"},
        {"joystick", "jump = 32",
         "[joystick] jump = 32: not a button number from 0 to 31; using 0"},
        {"joystick", "start = -1",
         "[joystick] start = -1: not a button number from 0 to 31; using 7"},
        {"joystick", "run = two",
         "[joystick] run = two: not a button number from 0 to 31; using 2"},
        {"video", "scale = 5", "[video] scale = 5: not 1 to 4 or auto; using 1"},
        {"video", "scale = 0", "[video] scale = 0: not 1 to 4 or auto; using 1"},
        {"video", "scale = 2   ; twice",
         "[video] scale = 2   ; twice: not 1 to 4 or auto; using 1"},
        {"video", "fullscreen = yes", "[video] fullscreen = yes: not 0 or 1; using 0"},
        {"video", "flashes = off", "[video] flashes = off: not 0 or 1; using 1"},
        {"sound", "music = 101",
         "[sound] music = 101: not a whole number from 0 to 100; using 100"},
        {"sound", "effects = 50%",
         "[sound] effects = 50%: not a whole number from 0 to 100; using 100"},
        {"sound", "music = 1.5",
         "[sound] music = 1.5: not a whole number from 0 to 100; using 100"},
        {"vidoe", "scale = 2", "[vidoe]: not a section of settings; ignored"},
    };
    for (const auto& c : cases) {
        // Each file holds the good line run = V in [keys] ahead of the case's section and wrong
        // line.
        write(std::string("[keys]\nrun = V\n[") + c.section + "]\n" + c.line + "\n");
        const settings s = read();
        ASSERT_EQ(complaints.size(), 1u) << c.line;
        EXPECT_EQ(complaints[0], "quindle: " + path + ": " + c.said);
        EXPECT_EQ(s.keys.run.first, KEY_V) << "the good line is taken: " << c.line;
        EXPECT_EQ(s.keys.jump.first, KEY_X) << c.line;
        EXPECT_EQ(s.keys.start.first, KEY_ENTER) << c.line;
        EXPECT_EQ(s.buttons.jumpbutton, 0) << c.line;
        EXPECT_EQ(s.window.scale, 1) << c.line;
        EXPECT_EQ(s.sound.music, 100) << c.line;
    }
}

TEST_F(SettingsFileTest, NamesAndSectionsReadInAnyCase)
{
    // Section names, setting names, key names and the word auto are all taken in any case.
    write("[KEYS]\nJump = space\n[Video]\nscale = AUTO\n");
    const settings s = read();
    EXPECT_TRUE(complaints.empty()) << complaints.front();
    EXPECT_EQ(s.keys.jump.first, KEY_SPACE);
    EXPECT_TRUE(s.window.auto_scale);
}

TEST_F(SettingsFileTest, AFileThatCannotBeReadSaysSoAndChangesNothing)
{
    write("[keys]\njump = SPACE\n");
    const std::string cannot = "quindle: " + path + ": cannot read it (";
    const std::string defaults = "); using the default settings";

    // At mode 0 the complaint carries the system's error text in its parentheses.
    chmod(path.c_str(), 0);
    if (access(path.c_str(), R_OK) != 0) {  // root reads anything
        EXPECT_EQ(read().keys.jump.first, KEY_X);
        ASSERT_EQ(complaints.size(), 1u);
        EXPECT_EQ(complaints[0], cannot + "Permission denied" + defaults);
    }
    chmod(path.c_str(), 0600);

    std::remove(path.c_str());
    // A folder in the file's place is reported in the game's own words rather than the system's.
    mkdir(path.c_str(), 0700);
    EXPECT_EQ(read().keys.jump.first, KEY_X);
    rmdir(path.c_str());
    ASSERT_EQ(complaints.size(), 1u);
    EXPECT_EQ(complaints[0], cannot + "it is a folder" + defaults);

    // A single line of 70,000 '#' bytes would break the 255-byte line limit too, but the size is
    // checked first and only the size is reported.
    write(std::string(70000, '#'));
    read();
    ASSERT_EQ(complaints.size(), 1u);
    EXPECT_EQ(complaints[0], cannot + "it is larger than 65536 bytes" + defaults);
}

// Bytes no settings file holds: the game says one line, plays with its own settings, and
// neither hangs nor reads past a buffer in the library's configuration routines.
TEST_F(SettingsFileTest, HostileBytesAreRefusedInOneLine)
{
    const std::string defaults = "; using the default settings";
    // Bad bytes inside a comment still refuse the whole file, and the good jump line before the
    // long one is not taken either; the ELF case is built with an explicit length of 10 so its NUL
    // bytes reach the file.
    const struct {
        std::string text;
        std::string said;  // after "quindle: FILE: "
    } cases[] = {
        {"\xfd\x8c\x9c\x9e\x93\x9a", "line 1 is not UTF-8 text" + defaults},
        {"[keys]\n# \xfd\x80\x80\x80\x80\x80\n", "line 2 is not UTF-8 text" + defaults},
        {std::string("\x7f"
                     "ELF\x02\x01\x01\x00\x00\x00",
                     10),
         "line 1 holds NUL or another control character" + defaults},
        {"[keys]\njump = SPACE\n# " + std::string(300, 'x') + "\n",
         "line 3 is longer than 255 bytes" + defaults},
    };
    for (const auto& c : cases) {
        write(c.text);
        EXPECT_EQ(read().keys.jump.first, KEY_X) << c.said;
        ASSERT_EQ(complaints.size(), 1u) << c.said;
        EXPECT_EQ(complaints[0], "quindle: " + path + ": " + c.said);
    }
}

// Each line that the game cannot place says so; the lines it can are taken.
TEST_F(SettingsFileTest, LinesThatBelongNowhereSayOneLineEach)
{
    // A header without ']' is ignored and leaves the section before it in force, so in the second
    // case jump still lands in [keys], while in the third no section has opened yet; quotes are
    // not stripped, so "" is looked up as a key name and fails.
    const struct {
        const char* text;
        std::vector<std::string> said;  // each after "quindle: FILE: "
        int jump;
    } cases[] = {
        {"jump = SPACE\n[keys]\nrun = V\n",
         {"line 1: jump = SPACE: a setting outside any section; ignored"},
         KEY_X},
        {"[keys]\n[video\njump = SPACE\n",
         {"line 2: [video: a section header without its closing ]; ignored"},
         KEY_SPACE},
        {"[keys\njump = SPACE\n",
         {"line 1: [keys: a section header without its closing ]; ignored",
          "line 2: jump = SPACE: a setting outside any section; ignored"},
         KEY_X},
        {"[keys]\njump = \"\"\n", {"[keys] jump = \"\": no key is named \"\"; using X"}, KEY_X},
        {"[keys]\njump = \"\"\"\"\"\"\"\"\n",
         {"[keys] jump = \"\"\"\"\"\"\"\": no key is named \"\"\"\"\"\"\"\"; using X"},
         KEY_X},
    };
    for (const auto& c : cases) {
        write(c.text);
        EXPECT_EQ(read().keys.jump.first, c.jump) << c.text;
        std::vector<std::string> expected;
        for (const std::string& line : c.said)
            expected.push_back("quindle: " + path + ": " + line);
        EXPECT_EQ(complaints, expected) << c.text;
    }
}

// A byte-order mark is skipped and CR LF or CR ends a line as LF does: such a file is read
// like any other, in silence.
TEST_F(SettingsFileTest, AByteOrderMarkAndOtherLineEndsReadLikeAnyFile)
{
    // The third text has no final line end, so its last line runs to the end of the file.
    for (const char* text : {"\xEF\xBB\xBF[keys]\njump = SPACE\n[video]\nscale = 2\n",
                             "[keys]\r\njump = SPACE\r\n[video]\r\nscale = 2\r\n",
                             "[keys]\rjump = SPACE\r[video]\rscale = 2"}) {
        write(text);
        const settings s = read();
        EXPECT_TRUE(complaints.empty()) << complaints.front();
        EXPECT_EQ(s.keys.jump.first, KEY_SPACE) << text;
        EXPECT_EQ(s.window.scale, 2) << text;
    }
}

// A file of thousands of wrong lines says five of them and how many more there were.
TEST_F(SettingsFileTest, ManyWrongLinesSayFiveAndACount)
{
    std::string text = "[keys]\njump = SPACE\n";
    int sections = 0;
    // Each [sN] line is an unknown section; the loop stops past 65,520 bytes and one more line
    // adds at most 8, so the file stays under the 65,536-byte cap and every line is looked at.
    while (text.size() < 64 * 1024 - 16)
        text += "[s" + std::to_string(sections++) + "]\n";
    write(text);
    EXPECT_EQ(read().keys.jump.first, KEY_SPACE);
    ASSERT_EQ(complaints.size(), 6u);
    EXPECT_EQ(complaints[0], "quindle: " + path + ": [s0]: not a section of settings; ignored");
    // All the sections lines are wrong and five are shown, so the count is sections - 5.
    EXPECT_EQ(complaints[5], "quindle: " + path + ": " + std::to_string(sections - 5) +
                                 " more wrong lines not shown");

    // One unknown setting and five unknown sections: six wrong lines give six complaints, not five
    // and a count.
    write("[keys]\njmp = A\n[a]\n[b]\n[c]\n[d]\n[e]\n");
    read();
    EXPECT_EQ(complaints.size(), 6u) << "six lines are all said";
}

// A FIFO would keep the game waiting before its window for a writer that never comes.
TEST_F(SettingsFileTest, OnlyARegularFileIsRead)
{
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // At the usual place or elsewhere, a FIFO is refused in the same words and never waited on.
    for (const bool usual_place : {true, false}) {
        EXPECT_EQ(read(usual_place).keys.jump.first, KEY_X);
        ASSERT_EQ(complaints.size(), 1u);
        EXPECT_EQ(complaints[0],
                  "quindle: " + path +
                      ": cannot read it (it is not a regular file); using the default settings");
    }
}

TEST_F(SettingsFileTest, AMissingFileIsSilentOnlyAtItsUsualPlace)
{
    read(true);
    EXPECT_TRUE(complaints.empty());
    // At any other place a missing file is reported, with the system's error text.
    read(false);
    ASSERT_EQ(complaints.size(), 1u);
    EXPECT_EQ(complaints[0],
              "quindle: " + path +
                  ": cannot read it (No such file or directory); using the default settings");
}

// Allegro writes a configuration back at exit when it has a file name and was changed: the
// game hands it the bytes, and the file is left exactly as it was.
TEST_F(SettingsFileTest, TheFileIsNeverWritten)
{
    write("[keys]\njump = SPACE\n");
    struct stat before {};
    stat(path.c_str(), &before);
    read();
    // flush_config_file makes the library write a changed configuration now rather than at exit;
    // neither the modification time, to the nanosecond, nor the bytes may change.
    flush_config_file();
    struct stat after {};
    stat(path.c_str(), &after);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "[keys]\njump = SPACE\n");
}

// An XDG_CONFIG_HOME that is unset, empty or not absolute is passed over for the .config folder
// under HOME.
TEST(SettingsFilePlace, FollowsXdgConfigHomeOrTheHomeFolder)
{
    const struct {
        const char* xdg;
        const char* home;
        const char* place;
    } cases[] = {
        {"/xdg", "/home/p", "/xdg/quindle/quindle.cfg"},
        {nullptr, "/home/p", "/home/p/.config/quindle/quindle.cfg"},
        {"", "/home/p", "/home/p/.config/quindle/quindle.cfg"},
        {"relative/path", "/home/p", "/home/p/.config/quindle/quindle.cfg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(settings_file_place(c.xdg, c.home), c.place) << (c.xdg ? c.xdg : "unset");
}

// Names are matched in any case but never with the KEY_ prefix; RETURN is no alias, and MAX names
// no key even though KEY_MAX is a constant.
TEST(KeyNames, AreTheLibrarysConstantsWithoutTheirPrefix)
{
    const struct {
        const char* name;
        int code;
    } cases[] = {{"X", KEY_X},
                 {"ENTER", KEY_ENTER},
                 {"SPACE", KEY_SPACE},
                 {"LEFT", KEY_LEFT},
                 {"0", KEY_0},
                 {"5_PAD", KEY_5_PAD},
                 {"F11", KEY_F11},
                 {"CAPSLOCK", KEY_CAPSLOCK},
                 {"enter", KEY_ENTER},
                 {"KEY_X", 0},
                 {"RETURN", 0},
                 {"", 0},
                 {"MAX", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(key_named(c.name), c.code) << c.name;
    // Every code from 1 up to KEY_MAX - 1 must read back from key_name's text to itself, which
    // also means no two keys share a name.
    for (int code = 1; code < KEY_MAX; code++)
        EXPECT_EQ(key_named(key_name(code)), code)
            << "every key has a name that reads back: " << code;
}
