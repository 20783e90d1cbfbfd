#include "shell/settings.h"

#include <allegro.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <system_error>
#include <strings.h>

namespace {

// A settings file is a few hundred bytes; anything much larger is not one.
constexpr off_t LARGEST_FILE = 64 * 1024;

struct named_key {
    const char* name;
    int code;
};

#define K(name) {#name, KEY_##name}
const named_key KEY_NAMES[] = {
    K(A), K(B), K(C), K(D), K(E), K(F), K(G), K(H), K(I), K(J), K(K), K(L), K(M), K(N), K(O),
    K(P), K(Q), K(R), K(S), K(T), K(U), K(V), K(W), K(X), K(Y), K(Z), K(0), K(1), K(2), K(3),
    K(4), K(5), K(6), K(7), K(8), K(9), K(0_PAD), K(1_PAD), K(2_PAD), K(3_PAD), K(4_PAD),
    K(5_PAD), K(6_PAD), K(7_PAD), K(8_PAD), K(9_PAD), K(F1), K(F2), K(F3), K(F4), K(F5), K(F6),
    K(F7), K(F8), K(F9), K(F10), K(F11), K(F12), K(ESC), K(TILDE), K(MINUS), K(EQUALS),
    K(BACKSPACE), K(TAB), K(OPENBRACE), K(CLOSEBRACE), K(ENTER), K(COLON), K(QUOTE),
    K(BACKSLASH), K(BACKSLASH2), K(COMMA), K(STOP), K(SLASH), K(SPACE), K(INSERT), K(DEL),
    K(HOME), K(END), K(PGUP), K(PGDN), K(LEFT), K(RIGHT), K(UP), K(DOWN), K(SLASH_PAD),
    K(ASTERISK), K(MINUS_PAD), K(PLUS_PAD), K(DEL_PAD), K(ENTER_PAD), K(PRTSCR), K(PAUSE),
    K(ABNT_C1), K(YEN), K(KANA), K(CONVERT), K(NOCONVERT), K(AT), K(CIRCUMFLEX), K(COLON2),
    K(KANJI), K(EQUALS_PAD), K(BACKQUOTE), K(SEMICOLON), K(COMMAND), K(UNKNOWN1), K(UNKNOWN2),
    K(UNKNOWN3), K(UNKNOWN4), K(UNKNOWN5), K(UNKNOWN6), K(UNKNOWN7), K(UNKNOWN8), K(LSHIFT),
    K(RSHIFT), K(LCONTROL), K(RCONTROL), K(ALT), K(ALTGR), K(LWIN), K(RWIN), K(MENU),
    K(SCRLOCK), K(NUMLOCK), K(CAPSLOCK),
};
#undef K

// The file's settings, each with where its value goes.
struct key_setting {
    const char* name;
    key_pair key_bindings::*keys;
};
const key_setting KEY_SETTINGS[] = {
    {"up", &key_bindings::up},         {"down", &key_bindings::down},
    {"left", &key_bindings::left},     {"right", &key_bindings::right},
    {"jump", &key_bindings::jump},     {"run", &key_bindings::run},
    {"backdash", &key_bindings::backdash}, {"start", &key_bindings::start},
};

struct button_setting {
    const char* name;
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
    {"video", {"scale", "fullscreen"}},
    {"sound", {"music", "effects"}},
};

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
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string pair_name(const key_pair& keys)
{
    return keys.second ? key_name(keys.first) + " " + key_name(keys.second) : key_name(keys.first);
}

// Reads one file's settings; the library's current configuration holds its text.
class settings_reader {
public:
    settings_reader(const std::string& path, settings& chosen, std::vector<std::string>& complaints)
        : path(path), chosen(chosen), complaints(complaints)
    {
    }

    void read_all()
    {
        complain_of_strangers();
        for (const key_setting& s : KEY_SETTINGS)
            read_keys(s);
        for (const button_setting& s : BUTTON_SETTINGS)
            read_button(s);
        read_scale();
        read_fullscreen();
        for (const percent_setting& s : PERCENT_SETTINGS)
            read_percent(s);
    }

private:
    // A setting written but left empty is wrong too; the library reads it as absent.
    bool value_of(const char* section, const char* name, std::string& value,
                  const std::string& kept)
    {
        const char* text = get_config_string(section, name, nullptr);
        if (text && *text) {
            value = text;
            return true;
        }
        if (written(section, name))
            complain_kept(section, name, "", "empty", kept);
        return false;
    }

    bool written(const char* section, const char* name)
    {
        const char** names = nullptr;
        const int count = list_config_entries(section, &names);
        bool found = false;
        for (int i = 0; i < count && !found; i++)
            found = strcasecmp(names[i], name) == 0;
        free_config_entries(&names);
        return found;
    }

    void complain(const char* section, const char* name, const std::string& value,
                  const std::string& why, const std::string* kept)
    {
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
        key_pair& keys = chosen.keys.*s.keys;
        int count = 0;
        std::string value;
        if (!value_of("keys", s.name, value, pair_name(keys)))
            return;
        char** words = get_config_argv("keys", s.name, &count);
        if (count > 2) {
            complain_kept("keys", s.name, value, "more than two keys", pair_name(keys));
            return;
        }
        key_pair read;
        for (int i = 0; i < count; i++) {
            const int code = key_named(words[i]);
            if (code == 0) {
                complain_kept("keys", s.name, value,
                              std::string("no key is named ") + words[i], pair_name(keys));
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
        if (value_of("joystick", s.name, value, std::to_string(button)) &&
            !whole_number(value, 0, MAX_JOYSTICK_BUTTONS - 1, button))
            complain_kept("joystick", s.name, value,
                          "not a button number from 0 to " +
                              std::to_string(MAX_JOYSTICK_BUTTONS - 1),
                          std::to_string(button));
    }

    void read_scale()
    {
        window_settings& window = chosen.window;
        std::string value;
        const std::string kept = window.auto_scale ? "auto" : std::to_string(window.scale);
        if (!value_of("video", "scale", value, kept))
            return;
        if (lower(value) == "auto") {
            window.auto_scale = true;
        } else if (whole_number(value, 1, 4, window.scale)) {
            window.auto_scale = false;
        } else {
            complain_kept("video", "scale", value, "not 1 to 4 or auto", kept);
        }
    }

    void read_fullscreen()
    {
        std::string value;
        int on = 0;
        const std::string kept = chosen.window.fullscreen ? "1" : "0";
        if (!value_of("video", "fullscreen", value, kept))
            return;
        if (whole_number(value, 0, 1, on))
            chosen.window.fullscreen = on == 1;
        else
            complain_kept("video", "fullscreen", value, "not 0 or 1", kept);
    }

    void read_percent(const percent_setting& s)
    {
        int& percent = chosen.sound.*s.percent;
        std::string value;
        if (value_of("sound", s.name, value, std::to_string(percent)) &&
            !whole_number(value, 0, 100, percent))
            complain_kept("sound", s.name, value, "not a whole number from 0 to 100",
                          std::to_string(percent));
    }

    void complain_of_strangers()
    {
        const char** names = nullptr;
        const int count = list_config_sections(&names);
        for (int i = 0; i < count; i++) {
            std::string section = names[i];
            if (section.size() >= 2 && section.front() == '[' && section.back() == ']')
                section = section.substr(1, section.size() - 2);
            if (!KNOWN.count(lower(section)))
                complaints.push_back("quindle: " + path + ": [" + section +
                                     "]: not a section of settings; ignored");
        }
        free_config_entries(&names);
        for (const auto& [section, known] : KNOWN)
            complain_of_strange_names(section.c_str(), known);
    }

    void complain_of_strange_names(const char* section, const std::set<std::string>& known)
    {
        const char** names = nullptr;
        const int count = list_config_entries(section, &names);
        for (int i = 0; i < count; i++)
            if (!known.count(lower(names[i])))
                complain(section, names[i], "", "not a setting", nullptr);
        free_config_entries(&names);
    }

    const std::string& path;
    settings& chosen;
    std::vector<std::string>& complaints;
};

// The file's bytes, or why they cannot be had.
bool read_whole_file(const std::string& path, std::string& text, int& error)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return false;
    }
    struct stat status {};
    bool ok = fstat(fd, &status) == 0;
    if (ok && S_ISDIR(status.st_mode)) {
        error = EISDIR;
        ok = false;
    } else if (ok && status.st_size > LARGEST_FILE) {
        error = EFBIG;
        ok = false;
    }
    char buffer[4096];
    while (ok) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = errno;
            ok = false;
        } else if (got == 0) {
            break;
        } else if (text.size() + static_cast<std::size_t>(got) > LARGEST_FILE) {
            error = EFBIG;
            ok = false;
        } else {
            text.append(buffer, static_cast<std::size_t>(got));
        }
    }
    close(fd);
    return ok;
}

// No file there, or a folder on the way that cannot be entered (another user's home): there
// is no file the player could have meant.
bool cannot_be_seen(const std::string& path, int error)
{
    struct stat status {};
    return error == ENOENT || error == ENOTDIR ||
           (error == EACCES && stat(path.c_str(), &status) != 0);
}

}  // namespace

std::string settings_file_place(const char* xdg_config_home, const char* home)
{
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
void read_settings_file(const std::string& path, bool missing_is_normal, settings& chosen,
                        std::vector<std::string>& complaints)
{
    std::string text;
    int error = 0;
    if (!read_whole_file(path, text, error)) {
        if (!(missing_is_normal && cannot_be_seen(path, error)))
            complaints.push_back("quindle: " + path + ": cannot read it (" +
                                 std::generic_category().message(error) +
                                 "); using the default settings");
        return;
    }
    push_config_state();
    set_config_data(text.data(), static_cast<int>(text.size()));
    settings_reader(path, chosen, complaints).read_all();
    pop_config_state();
}

std::string key_name(int key_code)
{
    for (const named_key& k : KEY_NAMES)
        if (k.code == key_code)
            return k.name;
    return "";
}

int key_named(const std::string& name)
{
    for (const named_key& k : KEY_NAMES)
        if (strcasecmp(k.name, name.c_str()) == 0)
            return k.code;
    return 0;
}
