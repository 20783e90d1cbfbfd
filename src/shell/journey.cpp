/*
 * Writes and reads the text form of a recorded game: header lines, events, runs of control reads,
 * screen hashes and clock looks, then outside changes, closed by a check line that hashes all
 * before it. Reading checks the magic line, the version and the check line first. It then passes
 * over the lines twice with line_reader: a counting pass that refuses a recording asking for too
 * much, and a keeping pass into reserved vectors. disagreement cross-checks the streams last.
 * control_recorder and control_player install themselves as the control source for their lifetime
 * and hash the displayed bitmap on every read through display_hasher.
 */
#include "shell/journey.h"

#include <allegro.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <sstream>
#include <string_view>

namespace {

// FNV-1a 64-bit constants; mix applies one step to a whole value at once, whether a byte of text,
// a 32-bit pixel word or a hash.
constexpr std::uint64_t FNV_OFFSET = 14695981039346656037ull;
constexpr std::uint64_t FNV_PRIME = 1099511628211ull;
constexpr const char* MAGIC = "quindle journey";

std::uint64_t mix(std::uint64_t hash, std::uint64_t value)
{
    return (hash ^ value) * FNV_PRIME;
}

std::uint64_t hash_text(std::string_view text)
{
    std::uint64_t hash = FNV_OFFSET;
    for (unsigned char c : text)
        hash = mix(hash, c);
    return hash;
}

// Sixteen lowercase digits with leading zeros, the width hex_number accepts back.
std::string hex(std::uint64_t value)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// Both held_letters and held_from go by this one table, so what is written is what is read.
const struct {
    bool controls::*field;
    char letter;
} letters[] = {{&controls::up, 'U'},       {&controls::down, 'D'}, {&controls::left, 'L'},
               {&controls::right, 'R'},    {&controls::jump, 'X'}, {&controls::run, 'Z'},
               {&controls::backdash, 'C'}, {&controls::start, 'S'}};

// Up and jump held give "UX"; nothing held gives "-", so the word is never empty.
std::string held_letters(const controls& held)
{
    std::string text;
    for (const auto& l : letters)
        if (held.*l.field)
            text += l.letter;
    return text.empty() ? "-" : text;
}

// The booleans are compared through their letters; used by to_text to find runs of equal reads.
bool same_controls(const controls& a, const controls& b)
{
    return held_letters(a) == held_letters(b) && a.left_button == b.left_button &&
           a.pointer_x == b.pointer_x && a.pointer_y == b.pointer_y;
}

// Besides "place", the only names an event or outside line may carry.
bool known_outside(const std::string& what)
{
    return what == "lose_focus" || what == "regain_focus" || what == "close";
}

// Writes `values` as lines "WORD COUNT VALUE", one for each run of equal values.
template <typename T, typename Write>
void write_runs(std::ostringstream& out, const char* word, const std::vector<T>& values,
                Write write_value)
{
    // Values 5, 5, 7 under "look" become "look 2 5" and "look 1 7".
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

using words = std::vector<std::string_view>;

// The words of a line, split at each space: two spaces in a row make an empty word, which no
// line may have.
words words_of(std::string_view line)
{
    // "read 3 U" gives read, 3, U; an empty line gives one empty word; a leading space gives an
    // empty first word.
    words found;
    for (std::size_t start = 0;;) {
        const std::size_t space = line.find(' ', start);
        // When no space follows, space - start wraps and substr takes the rest of the line.
        found.push_back(line.substr(start, space - start));
        if (space == std::string_view::npos)
            return found;
        start = space + 1;
    }
}

// The whole word as a number of the type, in decimal: no sign but a minus where the type has
// one, nothing after it, and no value beyond the type's range.
template <typename Number>
bool number(std::string_view word, Number& value)
{
    // from_chars takes no plus sign or leading space and fails on a value beyond the type, and at
    // == end refuses trailing characters. An empty word fails.
    const char* end = word.data() + word.size();
    const auto [at, error] = std::from_chars(word.data(), end, value);
    return error == std::errc{} && at == end;
}

bool hex_number(std::string_view word, std::uint64_t& value)
{
    const char* end = word.data() + word.size();
    const auto [at, error] = std::from_chars(word.data(), end, value, 16);
    // from_chars alone would accept extra leading zeros, so words longer than 16 digits are
    // refused here.
    return word.size() <= 16 && error == std::errc{} && at == end;
}

bool count_of(std::string_view word, std::uint64_t& count)
{
    // A count of 0 is refused, so every run line adds at least one value.
    return number(word, count) && count >= 1 && count <= MOST_TICKS;
}

// Letters may come in any order or repeat; "-" must stand alone, since '-' is no letter in the
// table.
bool held_from(std::string_view text, controls& held)
{
    if (text == "-")
        return true;
    for (char c : text) {
        bool known = false;
        for (const auto& l : letters)
            if (l.letter == c) {
                held.*l.field = true;
                known = true;
            }
        if (!known)
            return false;
    }
    return !text.empty();
}

// What the lines ask for, added up as they are read.
struct journey_totals {
    std::uint64_t reads = 0;
    std::uint64_t shown = 0;
    std::uint64_t looks = 0;
    std::uint64_t ticks = 0;
    std::uint64_t changes = 0;
};

// Reads the lines after the version twice: once only adding up what they ask for (so that a
// recording asking for too much is refused before anything is kept), then keeping it.
class line_reader {
public:
    line_reader(journey& j, bool keep) : j(j), keep(keep) {}

    bool line(std::string_view text)
    {
        const words w = words_of(text);
        const std::string_view word = w[0];
        // Only a wholly empty line is allowed; a line that starts with a space has an empty first
        // word and more words, and is refused.
        if (word.empty())
            return w.size() == 1;
        // Header values go straight into the journey in both passes; the keeping pass writes them
        // again after the reset.
        if (word == "seed")
            return w.size() == 2 && number(w[1], j.seed);
        if (word == "flashes") {
            // Only a game played without the sky flash says so.
            j.sky_flashes = false;
            return w.size() == 2 && w[1] == "0";
        }
        if (word == "frames")
            return w.size() == 2 && hex_number(w[1], j.frames_digest);
        if (word == "end")
            return end(w);
        if (word == "event")
            return event(w);
        if (word == "read")
            return read(w);
        if (word == "shown")
            return shown(w);
        if (word == "look")
            return look(w);
        if (word == "outside")
            return outside(w);
        return false;
    }

    // What the lines asked for beyond the bounds, or "".
    std::string beyond_bounds() const
    {
        const auto more_than = [](std::uint64_t most, const char* what) {
            return "it asks for more than " + std::to_string(most) + " " + what;
        };
        if (totals.reads > MOST_TICKS)
            return more_than(MOST_TICKS, "reads of the controls (a day of play)");
        if (totals.shown > MOST_TICKS)
            return more_than(MOST_TICKS, "screens (a day of play)");
        if (totals.looks > MOST_TICKS || totals.ticks > MOST_TICKS)
            return more_than(MOST_TICKS, "looks at the clock or ticks (a day of play)");
        if (totals.changes > MOST_CHANGES)
            return more_than(MOST_CHANGES, "changes from outside");
        return {};
    }

    // The counting pass refers to the same journey, so once that is reset this reserves room in
    // the one the keeping pass fills. It is called only after beyond_bounds found nothing.
    void make_room() const
    {
        j.reads.reserve(totals.reads);
        j.shown.reserve(totals.shown);
        j.looks.reserve(totals.looks);
    }

private:
    bool end(const words& w)
    {
        // The line must read "end level L lives N checkpoint 0|1 cheating C at X Y", 12 words;
        // nullptr marks the slots that hold values.
        const char* names[] = {"end",   "level",    nullptr, "lives", nullptr, "checkpoint",
                               nullptr, "cheating", nullptr, "at",    nullptr, nullptr};
        if (w.size() != std::size(names))
            return false;
        for (std::size_t i = 0; i < w.size(); i++)
            if (names[i] && w[i] != names[i])
                return false;
        int checkpoint = 0;
        journey_end& e = j.end;
        if (!number(w[6], checkpoint) || (checkpoint != 0 && checkpoint != 1))
            return false;
        e.checkpoint = checkpoint == 1;
        return number(w[2], e.level) && number(w[4], e.lives) && number(w[8], e.cheating) &&
               number(w[10], e.pondrel_x) && number(w[11], e.pondrel_y);
    }

    bool event(const words& w)
    {
        journey_event e;
        if (w.size() < 3 || !number(w[1], e.tick))
            return false;
        e.what = w[2];
        const bool place = e.what == "place";
        // A place event carries x and y, 5 words; any other must be a known outside name, 3 words.
        if (place ? w.size() != 5 || !number(w[3], e.x) || !number(w[4], e.y)
                  : w.size() != 3 || !known_outside(e.what))
            return false;
        // Events and outside lines both count toward MOST_CHANGES.
        totals.changes++;
        if (keep)
            j.events.push_back(e);
        return true;
    }

    bool read(const words& w)
    {
        std::uint64_t count = 0;
        controls held;
        // The short form, 3 words, leaves button and pointer as a fresh controls has them; to_text
        // writes it only when the button is up and the pointer at 0,0.
        if ((w.size() != 3 && w.size() != 6) || !count_of(w[1], count) || !held_from(w[2], held))
            return false;
        if (w.size() == 6) {
            int button = 0;
            if (!number(w[3], button) || (button != 0 && button != 1) ||
                !number(w[4], held.pointer_x) || !number(w[5], held.pointer_y))
                return false;
            held.left_button = button == 1;
        }
        totals.reads += count;
        if (keep)
            j.reads.insert(j.reads.end(), count, held);
        return true;
    }

    bool shown(const words& w)
    {
        std::uint64_t count = 0;
        std::uint64_t hash = 0;
        if (w.size() != 3 || !count_of(w[1], count) || !hex_number(w[2], hash))
            return false;
        totals.shown += count;
        if (keep)
            j.shown.insert(j.shown.end(), count, hash);
        return true;
    }

    bool look(const words& w)
    {
        std::uint64_t count = 0;
        unsigned ticks = 0;
        if (w.size() != 3 || !count_of(w[1], count) || !number(w[2], ticks) || ticks > MOST_TICKS)
            return false;
        totals.looks += count;
        // "look 3 2" adds 3 looks and 6 ticks.
        totals.ticks += count * ticks;
        if (keep)
            j.looks.insert(j.looks.end(), count, ticks);
        return true;
    }

    bool outside(const words& w)
    {
        outside_event e;
        if (w.size() != 4 || !number(w[1], e.look) || !number(w[2], e.read))
            return false;
        e.what = w[3];
        if (!known_outside(e.what))
            return false;
        totals.changes++;
        if (keep)
            j.outside.push_back(e);
        return true;
    }

    journey& j;
    const bool keep;
    journey_totals totals;
};

// Every line after the version, in order, with its number; stops at the first that `take`
// refuses, saying why in `why`.
template <typename Take>
bool each_line(std::string_view lines, std::string& why, Take take)
{
    int number = 2;
    for (std::size_t start = 0; start < lines.size();) {
        const std::size_t newline = lines.find('\n', start);
        const std::string_view line = lines.substr(start, newline - start);
        // The text here always ends with a newline, since from_text cuts it just past the newline
        // before the check line, so the last line's find is never npos.
        start = newline + 1;
        ++number;
        // A long line is refused before it is parsed or quoted in the message.
        if (line.size() > MOST_LINE_BYTES) {
            why = "damaged: line " + std::to_string(number) + " is longer than " +
                  std::to_string(MOST_LINE_BYTES) + " bytes";
            return false;
        }
        if (!take(line)) {
            why =
                "damaged: line " + std::to_string(number) + " makes no sense: " + std::string(line);
            return false;
        }
    }
    return true;
}

// The streams must agree with each other: a hash for every read, and every outside change at
// a look and a read that the journey has, in order.
std::string disagreement(const journey& j)
{
    // A journey without screens is allowed; otherwise there must be one hash for each read.
    if (!j.shown.empty() && j.shown.size() != j.reads.size())
        return "it has " + std::to_string(j.reads.size()) + " reads but " +
               std::to_string(j.shown.size()) + " screens";
    std::size_t look = 0;
    std::size_t read = 0;
    for (const outside_event& e : j.outside) {
        // Looks and reads may not go backwards. The look must be one the journey has, while the
        // read may equal reads.size(), which is past the last read.
        if (e.look < look || e.read < read || e.look >= j.looks.size() || e.read > j.reads.size())
            return "its outside change at look " + std::to_string(e.look) +
                   " is out of order or beyond its end";
        look = e.look;
        read = e.read;
    }
    return {};
}

}  // namespace

// Only the first w * depth / 32 words of each row are hashed: 320 pixels are 320 words at 32 bits
// and 80 at 8 bits.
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

// Keeps the last frame's pixels and the hash state before each row. It resumes from the first row
// that changed, so the result equals hash_bitmap's over the same rows while only the changed tail
// is mixed again. After a change of size every row is hashed from the start.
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
    // Setting first to the differing row also ends the scan. When no row differs, first stays rows
    // and the previous total is returned unchanged.
    int first = same_size ? rows : 0;
    const auto row = [b](int y) { return reinterpret_cast<const void*>(bmp_read_line(b, y)); };
    for (int y = 0; y < first; y++)
        if (std::memcmp(row(y), &pixels[static_cast<std::size_t>(y) * words], row_bytes) != 0)
            first = y;
    std::uint64_t hash = row_starts[first];
    for (int y = first; y < rows; y++) {
        // Saved so that the next call can resume at this row.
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

// Order matters: the same hashes in another order fold to another value.
std::uint64_t fold_hashes(const std::vector<std::uint64_t>& hashes)
{
    std::uint64_t folded = FNV_OFFSET;
    for (std::uint64_t h : hashes)
        folded = mix(folded, h);
    return folded;
}

journey_end end_of(const flow_state& flow, const run_state& run, const attempt_state& attempt)
{
    return {run.level,     run.lives,         run.checkpoint,
            flow.cheating, attempt.pondrel_x, attempt.pondrel_y};
}

// Lines come in a fixed order: header, events, reads, shown, look, outside. The check line hashes
// every byte before it, its own newline included.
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
    // Runs use same_controls, so a run breaks on a change of button or pointer as well as of
    // letters.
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

namespace {

// The first line of `text` from `start`, and where the next begins.
std::string_view line_at(std::string_view text, std::size_t& start)
{
    // At the end start becomes text.size(), so a further call yields an empty line rather than
    // wrapping.
    const std::size_t newline = text.find('\n', start);
    const std::string_view line = text.substr(start, newline - start);
    start = newline == std::string_view::npos ? text.size() : newline + 1;
    return line;
}

bool lines_from_text(std::string_view lines, journey& j, std::string& why)
{
    line_reader counting(j, false);
    if (!each_line(lines, why, [&](std::string_view line) { return counting.line(line); }))
        return false;
    why = counting.beyond_bounds();
    if (!why.empty())
        return false;
    // The version is kept because from_text set it before the lines, and no line sets it.
    const std::string version = j.version;
    j = journey{};
    j.version = version;
    counting.make_room();
    line_reader keeping(j, true);
    return each_line(lines, why, [&](std::string_view line) { return keeping.line(line); });
}

}  // namespace

bool from_text(const std::string& whole, journey& j, std::string& why)
{
    const std::string_view text = whole;
    if (text.empty()) {
        why = "the file is empty";
        return false;
    }
    std::size_t start = 0;
    if (line_at(text, start) != MAGIC) {
        why = "not a recording of this game";
        return false;
    }
    const std::string_view version_line = line_at(text, start);
    if (version_line.substr(0, 8) != "version ") {
        why = "it says no version";
        return false;
    }
    // Cut at MOST_LINE_BYTES, so a huge line is not copied whole into the message.
    const std::string version(version_line.substr(8, MOST_LINE_BYTES));
    if (version != QUINDLE_VERSION) {
        why = "recorded by version " + version + "; this game is version " QUINDLE_VERSION;
        return false;
    }
    // The check line: "check " and 16 hex digits, then the last newline.
    const std::size_t check_at = text.rfind("\ncheck ");
    constexpr std::size_t CHECK_LINE = 6 + 16 + 1;
    std::uint64_t check = 0;
    if (check_at == std::string_view::npos || check_at + 1 < start ||
        text.size() - (check_at + 1) != CHECK_LINE || text.back() != '\n' ||
        !hex_number(text.substr(check_at + 7, 16), check)) {
        why = "cut short: it does not end with its check line";
        return false;
    }
    // The same span that to_text hashes: everything up to and including the newline before
    // "check".
    if (hash_text(text.substr(0, check_at + 1)) != check) {
        why = "damaged: its lines do not match its check";
        return false;
    }
    // A reserve or insert that runs out of memory leaves no half-filled journey behind.
    try {
        j = journey{};
        j.version = version;
        if (!lines_from_text(text.substr(start, check_at + 1 - start), j, why))
            return false;
    } catch (const std::bad_alloc&) {
        j = journey{};
        why = "there is not enough memory to play it back";
        return false;
    }
    // The streams are cross-checked only once both passes have filled them.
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
    // Installs itself as the control source until its destructor sets none again.
    use_control_source(this);
}

control_recorder::~control_recorder()
{
    use_control_source(nullptr);
}

controls control_recorder::read(const joystick_buttons& buttons)
{
    // The hash is of the screen as it stands before this read, so hash i pairs with read i.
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
    // first_difference holds only the earliest mismatch, with a negative value meaning none yet.
    // Frames beyond the expected hashes are not compared.
    if (expected && first_difference < 0 && next < expected->size() &&
        frame_hashes.back() != (*expected)[next])
        first_difference = static_cast<long>(next);
    if (next < reads.size())
        return reads[next++];
    // Past the end of the recording, default controls are returned and each such read is counted.
    overrun++;
    return controls{};
}
