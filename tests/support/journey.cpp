#include "support/journey.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "flow/program.h"
#include "support/game_stage.h"

namespace {

constexpr std::uint64_t FNV_OFFSET = 14695981039346656037ull;
constexpr std::uint64_t FNV_PRIME = 1099511628211ull;

std::uint64_t mix(std::uint64_t hash, std::uint64_t value)
{
    return (hash ^ value) * FNV_PRIME;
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

bool parse_read(std::istringstream& line, std::vector<controls>& reads)
{
    long count = 0;
    std::string held_text;
    if (!(line >> count >> held_text) || count <= 0)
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
    reads.insert(reads.end(), static_cast<std::size_t>(count), held);
    return true;
}

bool parse_event(std::istringstream& line, std::vector<journey_event>& events)
{
    journey_event e;
    if (!(line >> e.tick >> e.what))
        return false;
    if (e.what == "place")
        return static_cast<bool>(line >> e.x >> e.y) && (events.push_back(e), true);
    if (e.what != "lose_focus" && e.what != "regain_focus" && e.what != "close")
        return false;
    events.push_back(e);
    return true;
}

}  // namespace

std::uint64_t hash_bitmap(const BITMAP* bitmap)
{
    std::uint64_t hash = FNV_OFFSET;
    const int words = bitmap->w * bitmap_color_depth(const_cast<BITMAP*>(bitmap)) / 32;
    for (int y = 0; y < bitmap->h; y++) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(bitmap->line[y]);
        for (int x = 0; x < words; x++)
            hash = mix(hash, row[x]);
    }
    return hash;
}

std::uint64_t fold_hashes(const std::vector<std::uint64_t>& hashes)
{
    std::uint64_t folded = FNV_OFFSET;
    for (std::uint64_t h : hashes)
        folded = mix(folded, h);
    return folded;
}

journey_end end_of(const game& g)
{
    return {g.run.level,     g.run.lives,          g.run.checkpoint,
            g.flow.cheating, g.attempt.pondrel_x, g.attempt.pondrel_y};
}

std::string to_text(const journey& j)
{
    std::ostringstream out;
    char digest[17];
    std::snprintf(digest, sizeof digest, "%016llx",
                  static_cast<unsigned long long>(j.frames_digest));
    out << "quindle journey\n"
        << "seed " << j.seed << "\n"
        << "frames " << digest << "\n"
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
    return out.str();
}

bool from_text(const std::string& text, journey& j, std::string& why)
{
    std::istringstream in(text);
    std::string line_text;
    if (!std::getline(in, line_text) || line_text != "quindle journey") {
        why = "not a journey: " + line_text;
        return false;
    }
    j = journey{};
    while (std::getline(in, line_text)) {
        std::istringstream line(line_text);
        std::string word;
        line >> word;
        bool good = true;
        if (word == "seed") {
            good = static_cast<bool>(line >> j.seed);
        } else if (word == "frames") {
            std::string digest;
            good = static_cast<bool>(line >> digest);
            j.frames_digest = std::strtoull(digest.c_str(), nullptr, 16);
        } else if (word == "end") {
            std::string level, lives, checkpoint, cheating, at;
            good = static_cast<bool>(line >> level >> j.end.level >> lives >> j.end.lives >>
                                     checkpoint >> j.end.checkpoint >> cheating >>
                                     j.end.cheating >> at >> j.end.pondrel_x >> j.end.pondrel_y);
        } else if (word == "event") {
            good = parse_event(line, j.events);
        } else if (word == "read") {
            good = parse_read(line, j.reads);
        } else {
            good = word.empty();
        }
        if (!good) {
            why = "bad line: " + line_text;
            return false;
        }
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
    frame_hashes.push_back(hash_bitmap(display));
    reads.push_back(inner.read(buttons));
    return reads.back();
}

control_player::control_player(const std::vector<controls>& reads, const BITMAP* display)
    : reads(reads), display(display)
{
    use_control_source(this);
}

control_player::~control_player()
{
    use_control_source(nullptr);
}

controls control_player::read(const joystick_buttons&)
{
    frame_hashes.push_back(hash_bitmap(display));
    if (next < reads.size())
        return reads[next++];
    overrun++;
    return controls{};
}

replay_result replay(const journey& j)
{
    game_stage stage;
    control_player player(j.reads, stage.g->display);
    std::size_t next_event = 0;
    stage.watch = [&](unsigned) {
        while (next_event < j.events.size() && j.events[next_event].tick <= stage.ticks_elapsed())
            stage.apply(j.events[next_event++]);
    };
    std::srand(j.seed);
    run_program(*stage.g);
    return {player.next, player.overrun, stage.timed_out, player.frame_hashes,
            end_of(*stage.g)};
}
