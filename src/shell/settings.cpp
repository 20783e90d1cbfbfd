/*
 * Reads the player's settings file over the defaults in a `settings`. `read_settings_file` reads a
 * regular file up to a size cap and passes the bytes to `read_settings_text`. That function checks
 * the text, then lends the checked body to the library's configuration as data, between a save and
 * a restore of the library's own configuration state. `settings_reader` pulls each known setting
 * from there: a wrong value keeps the old one and adds a complaint line. The lines are gathered
 * apart and cut to six before joining the caller's list, and a table maps key names to the
 * library's KEY_ codes both ways.
 */
#include "shell/settings.h"

#include <allegro.h>
#include <sys/stat.h>

#include <strings.h>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <system_error>

#include "shell/file_reader.h"
#include "shell/settings_text.h"

namespace {

// A hostile file could say thousands of wrong things; the player reads a few and a count.
constexpr std::size_t MOST_LINES_SAID = 6;

struct named_key {
    const char* name;
    int code;
};

// Stringizing makes each entry the constant's name without its prefix, so K(ESC) is {"ESC",
// KEY_ESC}, the spelling the settings file uses.
#define K(name)           \
    {                     \
#name, KEY_##name \
    }
// Both lookups walk this table from the start: key_name takes the first entry with the code,
// key_named the first name equal to the text when case is ignored.
const named_key KEY_NAMES[] = {
    K(A),          K(B),         K(C),         K(D),          K(E),          K(F),
    K(G),          K(H),         K(I),         K(J),          K(K),          K(L),
    K(M),          K(N),         K(O),         K(P),          K(Q),          K(R),
    K(S),          K(T),         K(U),         K(V),          K(W),          K(X),
    K(Y),          K(Z),         K(0),         K(1),          K(2),          K(3),
    K(4),          K(5),         K(6),         K(7),          K(8),          K(9),
    K(0_PAD),      K(1_PAD),     K(2_PAD),     K(3_PAD),      K(4_PAD),      K(5_PAD),
    K(6_PAD),      K(7_PAD),     K(8_PAD),     K(9_PAD),      K(F1),         K(F2),
    K(F3),         K(F4),        K(F5),        K(F6),         K(F7),         K(F8),
    K(F9),         K(F10),       K(F11),       K(F12),        K(ESC),        K(TILDE),
    K(MINUS),      K(EQUALS),    K(BACKSPACE), K(TAB),        K(OPENBRACE),  K(CLOSEBRACE),
    K(ENTER),      K(COLON),     K(QUOTE),     K(BACKSLASH),  K(BACKSLASH2), K(COMMA),
    K(STOP),       K(SLASH),     K(SPACE),     K(INSERT),     K(DEL),        K(HOME),
    K(END),        K(PGUP),      K(PGDN),      K(LEFT),       K(RIGHT),      K(UP),
    K(DOWN),       K(SLASH_PAD), K(ASTERISK),  K(MINUS_PAD),  K(PLUS_PAD),   K(DEL_PAD),
    K(ENTER_PAD),  K(PRTSCR),    K(PAUSE),     K(ABNT_C1),    K(YEN),        K(KANA),
    K(CONVERT),    K(NOCONVERT), K(AT),        K(CIRCUMFLEX), K(COLON2),     K(KANJI),
    K(EQUALS_PAD), K(BACKQUOTE), K(SEMICOLON), K(COMMAND),    K(UNKNOWN1),   K(UNKNOWN2),
    K(UNKNOWN3),   K(UNKNOWN4),  K(UNKNOWN5),  K(UNKNOWN6),   K(UNKNOWN7),   K(UNKNOWN8),
    K(LSHIFT),     K(RSHIFT),    K(LCONTROL),  K(RCONTROL),   K(ALT),        K(ALTGR),
    K(LWIN),       K(RWIN),      K(MENU),      K(SCRLOCK),    K(NUMLOCK),    K(CAPSLOCK),
};
#undef K

// The file's settings, each with where its value goes.
struct key_setting {
    const char* name;
    // A pointer to member, so one read_keys serves every binding; the name is the setting's name
    // inside [keys].
    key_pair key_bindings::*keys;
};
const key_setting KEY_SETTINGS[] = {
    {"up", &key_bindings::up},
    {"down", &key_bindings::down},
    {"left", &key_bindings::left},
    {"right", &key_bindings::right},
    {"jump", &key_bindings::jump},
    {"run", &key_bindings::run},
    {"backdash", &key_bindings::backdash},
    {"start", &key_bindings::start},
};

struct button_setting {
    const char* name;
    // Same pattern for [joystick]: the name picks which button number in `joystick_buttons` the
    // value goes to.
    int joystick_buttons::*button;
};
const button_setting BUTTON_SETTINGS[] = {
    {"jump", &joystick_buttons::jumpbutton},
    {"run", &joystick_buttons::runbutton},
    {"backdash", &joystick_buttons::backdashbutton},
    {"start", &joystick_buttons::startbutton},
};

struct percent_setting {
    const char* name;
    // Same pattern for [sound]: each name leads to one percentage in `sound_settings`.
    int sound_settings::*percent;
};
const percent_setting PERCENT_SETTINGS[] = {
    {"music", &sound_settings::music},
    {"effects", &sound_settings::effects},
};

// Every section and setting the game knows; others are most likely misspelt.
const std::map<std::string, std::set<std::string>> KNOWN = {
    {"keys", {"up", "down", "left", "right", "jump", "run", "backdash", "start"}},
    {"joystick", {"jump", "run", "backdash", "start"}},
    {"video", {"scale", "fullscreen", "flashes"}},
    {"sound", {"music", "effects"}},
};

// Succeeds only when the whole text is one number in [lowest, highest]. from_chars takes no
// leading space or '+', so "12abc" stops at 'a' and fails, and "5" for 1..4 fails the range.
// `number` is written only on success, which leaves the caller's old value in place to report as
// kept.
bool whole_number(const std::string& text, int lowest, int highest, int& number)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || stop != end || value < lowest || value > highest)
        return false;
    number = value;
    return true;
}

std::string lower(std::string text)
{
    // The cast to unsigned char keeps bytes above 127 out of the negative values tolower is not
    // defined for.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string pair_name(const key_pair& keys)
{
    // A second key of 0 means one key, so {KEY_LEFT, KEY_A} gives "LEFT A" and {KEY_LEFT, 0} gives
    // "LEFT".
    return keys.second ? key_name(keys.first) + " " + key_name(keys.second) : key_name(keys.first);
}

// The words of a value, split at spaces; a word that begins with '#' starts a comment.
std::vector<std::string> words_of(const std::string& value)
{
    std::istringstream in(value);
    std::vector<std::string> words;
    std::string word;
    // Extraction splits at any whitespace and never yields an empty word, so front() always has a
    // character; "A B # spare" gives {"A", "B"}.
    while (in >> word && word.front() != '#')
        words.push_back(word);
    return words;
}

// Reads one file's settings: the library's current configuration holds its checked text, and
// `outline` says which sections and names the text holds.
class settings_reader {
public:
    // Holds references only, so the reader must not outlive the path, outline, settings or
    // complaint list it was given.
    settings_reader(const std::string& path, const checked_settings_text& outline, settings& chosen,
                    std::vector<std::string>& complaints)
        : path(path), outline(outline), chosen(chosen), complaints(complaints)
    {
    }

    void read_all()
    {
        // The order here is the order of the complaint lines: the checker's warnings, then unknown
        // sections and names, then each setting in table order.
        for (const std::string& warning : outline.warnings)
            complaints.push_back("quindle: " + path + ": " + warning);
        complain_of_strangers();
        for (const key_setting& s : KEY_SETTINGS)
            read_keys(s);
        for (const button_setting& s : BUTTON_SETTINGS)
            read_button(s);
        read_scale();
        read_switch("fullscreen", chosen.window.fullscreen);
        read_switch("flashes", chosen.window.flashes);
        for (const percent_setting& s : PERCENT_SETTINGS)
            read_percent(s);
    }

private:
    // A setting written but left empty is wrong too; the library reads it as absent.
    bool value_of(const char* section, const char* name, std::string& value,
                  const std::string& kept)
    {
        // With a null default, an absent setting comes back null. An empty one comes back as ""
        // and is treated as absent too, but the outline still shows it was written, so it draws an
        // "empty" complaint.
        const char* text = get_config_string(section, name, nullptr);
        if (text && *text) {
            value = text;
            return true;
        }
        if (written(section, name))
            complain_kept(section, name, "", "empty", kept);
        return false;
    }

    bool written(const char* section, const char* name) const
    {
        // Section and setting names are matched ignoring case.
        for (const written_section& s : outline.sections)
            if (strcasecmp(s.name.c_str(), section) == 0)
                for (const written_setting& setting : s.settings)
                    if (strcasecmp(setting.name.c_str(), name) == 0)
                        return true;
        return false;
    }

    void complain(const char* section, const std::string& name, const std::string& value,
                  const std::string& why, const std::string* kept)
    {
        // For example: "quindle: q.cfg: [sound] music = 150: not a whole number from 0 to 100;
        // using 100". Without `kept`, the line ends in "ignored".
        std::string line = "quindle: " + path + ": [" + section + "] " + name;
        if (!value.empty())
            line += " = " + value;
        line += ": " + why + "; ";
        line += kept ? "using " + *kept : "ignored";
        complaints.push_back(line);
    }

    void complain_kept(const char* section, const char* name, const std::string& value,
                       const std::string& why, const std::string& kept)
    {
        complain(section, name, value, why, &kept);
    }

    void read_keys(const key_setting& s)
    {
        // `kept` for every complaint is the pair as it stood before this setting was read.
        key_pair& keys = chosen.keys.*s.keys;
        std::string value;
        if (!value_of("keys", s.name, value, pair_name(keys)))
            return;
        const std::vector<std::string> words = words_of(value);
        if (words.size() > 2) {
            complain_kept("keys", s.name, value, "more than two keys", pair_name(keys));
            return;
        }
        // Words go into a local pair first, so an unknown second word leaves both old keys
        // untouched.
        key_pair read;
        for (std::size_t i = 0; i < words.size(); i++) {
            const int code = key_named(words[i]);
            // key_named returns 0 for a name not in the table.
            if (code == 0) {
                complain_kept("keys", s.name, value, "no key is named " + words[i],
                              pair_name(keys));
                return;
            }
            (i == 0 ? read.first : read.second) = code;
        }
        keys = read;
    }

    void read_button(const button_setting& s)
    {
        int& button = chosen.buttons.*s.button;
        std::string value;
        // whole_number runs only when a value was found; on failure `button` is unchanged, so the
        // complaint names the button still in use.
        if (value_of("joystick", s.name, value, std::to_string(button)) &&
            !whole_number(value, 0, MAX_JOYSTICK_BUTTONS - 1, button))
            complain_kept(
                "joystick", s.name, value,
                "not a button number from 0 to " + std::to_string(MAX_JOYSTICK_BUTTONS - 1),
                std::to_string(button));
    }

    void read_scale()
    {
        window_settings& window = chosen.window;
        std::string value;
        // Taken before reading, so a bad value reports the old scale, or "auto".
        const std::string kept = window.auto_scale ? "auto" : std::to_string(window.scale);
        if (!value_of("video", "scale", value, kept))
            return;
        // "auto" is accepted in any case; a number sets `scale` and turns auto off, so the last of
        // the two kinds in the file decides.
        if (lower(value) == "auto") {
            window.auto_scale = true;
        } else if (whole_number(value, 1, 4, window.scale)) {
            window.auto_scale = false;
        } else {
            complain_kept("video", "scale", value, "not 1 to 4 or auto", kept);
        }
    }

    // A [video] setting that is 0 for off or 1 for on.
    void read_switch(const char* name, bool& on)
    {
        std::string value;
        int number = 0;
        const std::string kept = on ? "1" : "0";
        if (!value_of("video", name, value, kept))
            return;
        // Only exactly "0" or "1" pass; "yes" or "2" keep the old state.
        if (whole_number(value, 0, 1, number))
            on = number == 1;
        else
            complain_kept("video", name, value, "not 0 or 1", kept);
    }

    void read_percent(const percent_setting& s)
    {
        int& percent = chosen.sound.*s.percent;
        std::string value;
        // Same shape as read_button: a value of "150" fails the range and `percent` keeps what it
        // had.
        if (value_of("sound", s.name, value, std::to_string(percent)) &&
            !whole_number(value, 0, 100, percent))
            complain_kept("sound", s.name, value, "not a whole number from 0 to 100",
                          std::to_string(percent));
    }

    void complain_of_strangers()
    {
        for (const written_section& s : outline.sections) {
            // An unknown section is reported once and its settings are not checked one by one.
            const auto known = KNOWN.find(lower(s.name));
            if (known == KNOWN.end()) {
                complaints.push_back("quindle: " + path + ": [" + s.name +
                                     "]: not a section of settings; ignored");
                continue;
            }
            for (const written_setting& setting : s.settings)
                if (!known->second.count(lower(setting.name)))
                    complain(known->first.c_str(), setting.name, "", "not a setting", nullptr);
        }
    }

    const std::string& path;
    const checked_settings_text& outline;
    settings& chosen;
    std::vector<std::string>& complaints;
};

// No file there, or a folder on the way that cannot be entered (another user's home): there
// is no file the player could have meant.
bool cannot_be_seen(const std::string& path, int error)
{
    struct stat status {};
    // EACCES alone could be a file that exists but is unreadable. When stat also fails, a folder
    // on the way cannot be searched, so there is no file to speak of. When stat succeeds, the file
    // is there, and the caller complains.
    return error == ENOENT || error == ENOTDIR ||
           (error == EACCES && stat(path.c_str(), &status) != 0);
}

}  // namespace

std::string settings_file_place(const char* xdg_config_home, const char* home)
{
    // Only an absolute XDG_CONFIG_HOME counts; with HOME null as well, the result is
    // "/.config/quindle/quindle.cfg".
    if (xdg_config_home && xdg_config_home[0] == '/')
        return std::string(xdg_config_home) + "/quindle/quindle.cfg";
    return std::string(home ? home : "") + "/.config/quindle/quindle.cfg";
}

std::string settings_file_place()
{
    return settings_file_place(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

// The bytes go to the library as data, not as a file name: a configuration with no file
// behind it can never be written back, at exit or otherwise.
void read_settings_text(const std::string& path, std::string_view text, settings& chosen,
                        std::vector<std::string>& complaints)
{
    const checked_settings_text checked = check_settings_text(text);
    // A refusal rejects the whole text, so `chosen` keeps every value it had.
    if (!checked.refusal.empty()) {
        complaints.push_back("quindle: " + path + ": " + checked.refusal +
                             "; using the default settings");
        return;
    }
    std::vector<std::string> said;
    // The reader works on the library's current configuration, so the game's own is saved first
    // and restored after, whatever the file held.
    push_config_state();
    set_config_data(checked.body.data(), static_cast<int>(checked.body.size()));
    settings_reader(path, checked, chosen, said).read_all();
    pop_config_state();
    if (said.size() > MOST_LINES_SAID) {
        // With 9 lines said: unsaid = 9 - 5 = 4, five lines are kept, and a sixth says "4 more
        // wrong lines not shown", six in all.
        const std::size_t unsaid = said.size() - (MOST_LINES_SAID - 1);
        said.resize(MOST_LINES_SAID - 1);
        said.push_back("quindle: " + path + ": " + std::to_string(unsaid) +
                       " more wrong lines not shown");
    }
    complaints.insert(complaints.end(), said.begin(), said.end());
}

void read_settings_file(const std::string& path, bool missing_is_normal, settings& chosen,
                        std::vector<std::string>& complaints)
{
    std::string text;
    // Reads up to LARGEST_SETTINGS_TEXT bytes, and only from a regular file.
    const file_read outcome = read_regular_file(path, LARGEST_SETTINGS_TEXT, text);
    if (!outcome) {
        const bool missing =
            outcome.what == file_read::trouble::cannot_open && cannot_be_seen(path, outcome.error);
        // Silence is only for a missing file at a place where none is normal; any other failure is
        // reported.
        if (!(missing_is_normal && missing))
            complaints.push_back("quindle: " + path + ": cannot read it (" +
                                 why_unread(outcome, LARGEST_SETTINGS_TEXT) +
                                 "); using the default settings");
        return;
    }
    read_settings_text(path, text, chosen, complaints);
}

std::string key_name(int key_code)
{
    for (const named_key& k : KEY_NAMES)
        if (k.code == key_code)
            return k.name;
    // An unknown code, 0 among them, gives "".
    return "";
}

int key_named(const std::string& name)
{
    for (const named_key& k : KEY_NAMES)
        if (strcasecmp(k.name, name.c_str()) == 0)
            return k.code;
    return 0;
}
