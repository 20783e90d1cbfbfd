#include "shell/journey.h"

#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

constexpr std::uint64_t FNV_OFFSET = 14695981039346656037ull;
constexpr std::uint64_t FNV_PRIME = 1099511628211ull;
constexpr const char* MAGIC = "quindle journey";

std::uint64_t mix(std::uint64_t hash, std::uint64_t value)
{
    return (hash ^ value) * FNV_PRIME;
}

std::uint64_t hash_text(const std::string& text)
{
    std::uint64_t hash = FNV_OFFSET;
    for (unsigned char c : text)
        hash = mix(hash, c);
    return hash;
}

std::string hex(std::uint64_t value)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

bool parse_hex(const std::string& text, std::uint64_t& value)
{
    if (text.empty() || text.size() > 16)
        return false;
    char* end = nullptr;
    value = std::strtoull(text.c_str(), &end, 16);
    return *end == '\0';
}

const struct {
    bool controls::*field;
    char letter;
} letters[] = {{&controls::up, 'U'},   {&controls::down, 'D'},     {&controls::left, 'L'},
               {&controls::right, 'R'}, {&controls::jump, 'X'},   {&controls::run, 'Z'},
               {&controls::backdash, 'C'}, {&controls::start, 'S'}};

std::string held_letters(const controls& held)
{
    std::string text;
    for (const auto& l : letters)
        if (held.*l.field)
            text += l.letter;
    return text.empty() ? "-" : text;
}

bool same_controls(const controls& a, const controls& b)
{
    return held_letters(a) == held_letters(b) && a.left_button == b.left_button &&
           a.pointer_x == b.pointer_x && a.pointer_y == b.pointer_y;
}

bool known_outside(const std::string& what)
{
    return what == "lose_focus" || what == "regain_focus" || what == "close";
}

// Writes `values` as lines "WORD COUNT VALUE", one for each run of equal values.
template <typename T, typename Write>
void write_runs(std::ostringstream& out, const char* word, const std::vector<T>& values,
                Write write_value)
{
    for (std::size_t i = 0; i < values.size();) {
        std::size_t run = 1;
        while (i + run < values.size() && values[i + run] == values[i])
            run++;
        out << word << " " << run << " ";
        write_value(values[i]);
        out << "\n";
        i += run;
    }
}

bool parse_count(std::istringstream& line, std::size_t& count)
{
    long long n = 0;
    if (!(line >> n) || n <= 0 || n > 100'000'000)
        return false;
    count = static_cast<std::size_t>(n);
    return true;
}

bool parse_read(std::istringstream& line, std::vector<controls>& reads)
{
    std::size_t count = 0;
    std::string held_text;
    if (!parse_count(line, count) || !(line >> held_text))
        return false;
    controls held;
    if (held_text != "-")
        for (char c : held_text) {
            bool known = false;
            for (const auto& l : letters)
                if (l.letter == c) {
                    held.*l.field = true;
                    known = true;
                }
            if (!known)
                return false;
        }
    int button = 0;
    if (line >> button >> held.pointer_x >> held.pointer_y)
        held.left_button = button != 0;
    reads.insert(reads.end(), count, held);
    return true;
}

bool parse_event(std::istringstream& line, std::vector<journey_event>& events)
{
    journey_event e;
    if (!(line >> e.tick >> e.what))
        return false;
    if (e.what == "place")
        return static_cast<bool>(line >> e.x >> e.y) && (events.push_back(e), true);
    if (!known_outside(e.what))
        return false;
    events.push_back(e);
    return true;
}

bool parse_shown(std::istringstream& line, std::vector<std::uint64_t>& shown)
{
    std::size_t count = 0;
    std::string text;
    std::uint64_t hash = 0;
    if (!parse_count(line, count) || !(line >> text) || !parse_hex(text, hash))
        return false;
    shown.insert(shown.end(), count, hash);
    return true;
}

bool parse_look(std::istringstream& line, std::vector<unsigned>& looks)
{
    std::size_t count = 0;
    unsigned ticks = 0;
    if (!parse_count(line, count) || !(line >> ticks))
        return false;
    looks.insert(looks.end(), count, ticks);
    return true;
}

bool parse_outside(std::istringstream& line, std::vector<outside_event>& outside)
{
    outside_event e;
    if (!(line >> e.look >> e.read >> e.what) || !known_outside(e.what))
        return false;
    outside.push_back(e);
    return true;
}

bool parse_line(const std::string& line_text, journey& j)
{
    std::istringstream line(line_text);
    std::string word;
    line >> word;
    bool good = true;
    if (word == "seed") {
        good = static_cast<bool>(line >> j.seed);
    } else if (word == "flashes") {
        int on = 1;
        good = static_cast<bool>(line >> on) && on == 0;
        j.sky_flashes = false;
    } else if (word == "frames") {
        std::string digest;
        good = static_cast<bool>(line >> digest) && parse_hex(digest, j.frames_digest);
    } else if (word == "end") {
        std::string level, lives, checkpoint, cheating, at;
        good = static_cast<bool>(line >> level >> j.end.level >> lives >> j.end.lives >>
                                 checkpoint >> j.end.checkpoint >> cheating >> j.end.cheating >>
                                 at >> j.end.pondrel_x >> j.end.pondrel_y);
    } else if (word == "event") {
        good = parse_event(line, j.events);
    } else if (word == "read") {
        good = parse_read(line, j.reads);
    } else if (word == "shown") {
        good = parse_shown(line, j.shown);
    } else if (word == "look") {
        good = parse_look(line, j.looks);
    } else if (word == "outside") {
        good = parse_outside(line, j.outside);
    } else {
        good = word.empty();
    }
    std::string rest;
    return good && !(line >> rest);
}

// The streams must agree with each other: a hash for every read, and every outside change at
// a look and a read that the journey has, in order.
std::string disagreement(const journey& j)
{
    if (!j.shown.empty() && j.shown.size() != j.reads.size())
        return "it has " + std::to_string(j.reads.size()) + " reads but " +
               std::to_string(j.shown.size()) + " screens";
    std::size_t look = 0;
    std::size_t read = 0;
    for (const outside_event& e : j.outside) {
        if (e.look < look || e.read < read || e.look >= j.looks.size() || e.read > j.reads.size())
            return "its outside change at look " + std::to_string(e.look) +
                   " is out of order or beyond its end";
        look = e.look;
        read = e.read;
    }
    return {};
}

}  // namespace

std::uint64_t hash_bitmap(const BITMAP* bitmap)
{
    BITMAP* b = const_cast<BITMAP*>(bitmap);
    std::uint64_t hash = FNV_OFFSET;
    const int words = b->w * bitmap_color_depth(b) / 32;
    for (int y = 0; y < b->h; y++) {
        // The window's screen is read through the library, as any bitmap's rows may be.
        const auto* row = reinterpret_cast<const std::uint32_t*>(bmp_read_line(b, y));
        for (int x = 0; x < words; x++)
            hash = mix(hash, row[x]);
    }
    bmp_unwrite_line(b);
    return hash;
}

std::uint64_t display_hasher::hash(const BITMAP* bitmap)
{
    BITMAP* b = const_cast<BITMAP*>(bitmap);
    const int width = b->w * bitmap_color_depth(b) / 32;
    const bool same_size = width == words && b->h == rows;
    if (!same_size) {
        words = width;
        rows = b->h;
        pixels.assign(static_cast<std::size_t>(words) * rows, 0);
        row_starts.assign(static_cast<std::size_t>(rows) + 1, FNV_OFFSET);
    }
    const std::size_t row_bytes = static_cast<std::size_t>(words) * 4;
    int first = same_size ? rows : 0;
    const auto row = [b](int y) { return reinterpret_cast<const void*>(bmp_read_line(b, y)); };
    for (int y = 0; y < first; y++)
        if (std::memcmp(row(y), &pixels[static_cast<std::size_t>(y) * words],
                        row_bytes) != 0)
            first = y;
    std::uint64_t hash = row_starts[first];
    for (int y = first; y < rows; y++) {
        row_starts[y] = hash;
        std::uint32_t* kept = &pixels[static_cast<std::size_t>(y) * words];
        std::memcpy(kept, row(y), row_bytes);
        for (int x = 0; x < words; x++)
            hash = mix(hash, kept[x]);
    }
    row_starts[rows] = hash;
    bmp_unwrite_line(b);
    return hash;
}

std::uint64_t fold_hashes(const std::vector<std::uint64_t>& hashes)
{
    std::uint64_t folded = FNV_OFFSET;
    for (std::uint64_t h : hashes)
        folded = mix(folded, h);
    return folded;
}

journey_end end_of(const flow_state& flow, const run_state& run, const attempt_state& attempt)
{
    return {run.level,     run.lives,          run.checkpoint,
            flow.cheating, attempt.pondrel_x, attempt.pondrel_y};
}

std::string to_text(const journey& j)
{
    std::ostringstream out;
    out << MAGIC << "\n"
        << "version " << j.version << "\n"
        << "seed " << j.seed << "\n";
    // Written only when off, so that the journeys kept from before stay as they were.
    if (!j.sky_flashes)
        out << "flashes 0\n";
    out << "frames " << hex(j.frames_digest) << "\n"
        << "end level " << j.end.level << " lives " << j.end.lives << " checkpoint "
        << j.end.checkpoint << " cheating " << j.end.cheating << " at " << j.end.pondrel_x << " "
        << j.end.pondrel_y << "\n";
    for (const journey_event& e : j.events) {
        out << "event " << e.tick << " " << e.what;
        if (e.what == "place")
            out << " " << e.x << " " << e.y;
        out << "\n";
    }
    for (std::size_t i = 0; i < j.reads.size();) {
        std::size_t run = 1;
        while (i + run < j.reads.size() && same_controls(j.reads[i], j.reads[i + run]))
            run++;
        const controls& held = j.reads[i];
        out << "read " << run << " " << held_letters(held);
        if (held.left_button || held.pointer_x != 0 || held.pointer_y != 0)
            out << " " << held.left_button << " " << held.pointer_x << " " << held.pointer_y;
        out << "\n";
        i += run;
    }
    write_runs(out, "shown", j.shown, [&](std::uint64_t h) { out << hex(h); });
    write_runs(out, "look", j.looks, [&](unsigned ticks) { out << ticks; });
    for (const outside_event& e : j.outside)
        out << "outside " << e.look << " " << e.read << " " << e.what << "\n";
    const std::string lines = out.str();
    return lines + "check " + hex(hash_text(lines)) + "\n";
}

bool from_text(const std::string& text, journey& j, std::string& why)
{
    if (text.empty()) {
        why = "the file is empty";
        return false;
    }
    std::istringstream in(text);
    std::string line_text;
    std::getline(in, line_text);
    if (line_text != MAGIC) {
        why = "not a recording of this game";
        return false;
    }
    std::getline(in, line_text);
    if (line_text.rfind("version ", 0) != 0) {
        why = "it says no version";
        return false;
    }
    const std::string version = line_text.substr(8);
    if (version != QUINDLE_VERSION) {
        why = "recorded by version " + version + "; this game is version " QUINDLE_VERSION;
        return false;
    }
    // The check line: "check " and 16 hex digits, then the last newline.
    const std::size_t check_at = text.rfind("\ncheck ");
    constexpr std::size_t CHECK_LINE = 6 + 16 + 1;
    std::uint64_t check = 0;
    if (check_at == std::string::npos || text.size() - (check_at + 1) != CHECK_LINE ||
        text.back() != '\n' || !parse_hex(text.substr(check_at + 7, 16), check)) {
        why = "cut short: it does not end with its check line";
        return false;
    }
    const std::string lines = text.substr(0, check_at + 1);
    if (hash_text(lines) != check) {
        why = "damaged: its lines do not match its check";
        return false;
    }
    j = journey{};
    j.version = version;
    std::istringstream checked(lines);
    int number = 0;
    while (std::getline(checked, line_text)) {
        if (++number <= 2)
            continue;
        if (!parse_line(line_text, j)) {
            why = "damaged: line " + std::to_string(number) + " makes no sense: " + line_text;
            return false;
        }
    }
    why = disagreement(j);
    if (!why.empty()) {
        why = "damaged: " + why;
        return false;
    }
    return true;
}

control_recorder::control_recorder(control_source& inner, const BITMAP* display)
    : inner(inner), display(display)
{
    use_control_source(this);
}

control_recorder::~control_recorder()
{
    use_control_source(nullptr);
}

controls control_recorder::read(const joystick_buttons& buttons)
{
    frame_hashes.push_back(hasher.hash(display));
    reads.push_back(inner.read(buttons));
    return reads.back();
}

control_player::control_player(const std::vector<controls>& reads, const BITMAP* display,
                               const std::vector<std::uint64_t>* expected_hashes)
    : reads(reads), display(display), expected(expected_hashes)
{
    use_control_source(this);
}

control_player::~control_player()
{
    use_control_source(nullptr);
}

controls control_player::read(const joystick_buttons&)
{
    frame_hashes.push_back(hasher.hash(display));
    if (expected && first_difference < 0 && next < expected->size() &&
        frame_hashes.back() != (*expected)[next])
        first_difference = static_cast<long>(next);
    if (next < reads.size())
        return reads[next++];
    overrun++;
    return controls{};
}
