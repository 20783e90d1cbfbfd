/*
 * Validates the game's Allegro data file before anything is built from it: finds it among three
 * places, reads it whole, expands a packed file, then walks every object with a bounds-checked
 * big-endian cursor. Each object, apart from the grabber's info entries, is matched against a
 * fixed table of the game's 40 objects in index order, and pictures, fonts and sounds have their
 * headers checked against their byte counts. Compressed parts share one expansion budget. On
 * success the bytes, expanded buffers and one record per object move into the caller's
 * checked_data_file; on failure a sentence saying why is returned and that record is left
 * untouched.
 */
#include "shell/data_file_check.h"

#include <allegro.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

#include "quindle.h"
#include "shell/file_reader.h"
#include "shell/memory_packfile.h"

namespace {

constexpr const char* DATA_FILE_NAME = "quindle.dat";
// The number of entries in game_objects; the static_assert below checks that each entry's index
// equals its position.
constexpr int GAME_OBJECT_COUNT = 40;
// Caps on what the file's headers may claim, checked before any loop or skip is sized by them.
constexpr std::int32_t MOST_OBJECTS = 1000;
constexpr std::int32_t MOST_PROPERTY_BYTES = 1 << 16;
// Every picture fits the window.
constexpr int WIDEST_PICTURE = 800;
constexpr int TALLEST_PICTURE = 600;
// Largest glyph side; MOST_FONT_RANGES and MOST_GLYPHS bound the loops in check_font.
constexpr int LARGEST_GLYPH = 256;
constexpr std::int32_t MOST_FONT_RANGES = 256;
constexpr std::int32_t MOST_GLYPHS = 1 << 16;
// Allegro's mixer fails on voice positions from 2^23 frames on.
constexpr std::int32_t LONGEST_SAMPLE = (1 << 23) - 1;
// The characters the game writes on its screens and cards.
constexpr int FIRST_GAME_CHARACTER = ' ';
constexpr int LAST_GAME_CHARACTER = '~';
// The grabber's own bookkeeping, which `dat` adds when it saves; the game skips it.
constexpr std::uint32_t DAT_INFO_KIND = DAT_ID('i', 'n', 'f', 'o');
// Marks an entry that may hold any kind the check can vouch for.
constexpr std::uint32_t ANY_KIND = 0;

// One entry of the game's catalogue: the index the header gives it, a name for messages and the
// kind it must have.
struct bound_object {
    int index;
    const char* name;
    std::uint32_t kind;
};

// The game's objects in the order the file holds them; TAP is never used.
constexpr bound_object game_objects[GAME_OBJECT_COUNT] = {
    {BACKDASH, "BACKDASH", DAT_SAMPLE},
    {BLIP, "BLIP", DAT_SAMPLE},
    {BLOCK, "BLOCK", DAT_BITMAP},
    {BLOCKFONT, "BLOCKFONT", DAT_FONT},
    {BUMP, "BUMP", DAT_SAMPLE},
    {BUSH, "BUSH", DAT_BITMAP},
    {CARROT, "CARROT", DAT_BITMAP},
    {CHECKPOINT, "CHECKPOINT", DAT_SAMPLE},
    {CHECKPOINT_OFF, "CHECKPOINT_OFF", DAT_BITMAP},
    {CHECKPOINT_ON, "CHECKPOINT_ON", DAT_BITMAP},
    {CLOUD, "CLOUD", DAT_BITMAP},
    {DEATH, "DEATH", DAT_SAMPLE},
    {FLOWER, "FLOWER", DAT_BITMAP},
    {JUMP, "JUMP", DAT_SAMPLE},
    {LAND, "LAND", DAT_SAMPLE},
    {LIGHTNING, "LIGHTNING", DAT_SAMPLE},
    {MOON, "MOON", DAT_BITMAP},
    {MUS_CREDITS, "MUS_CREDITS", DAT_DATA},
    {MUS_GAMEOVER, "MUS_GAMEOVER", DAT_DATA},
    {MUS_PAUSE, "MUS_PAUSE", DAT_DATA},
    {MUS_STAGE1, "MUS_STAGE1", DAT_DATA},
    {MUS_STAGE2, "MUS_STAGE2", DAT_DATA},
    {MUS_STAGE3, "MUS_STAGE3", DAT_DATA},
    {MUS_STAGE4, "MUS_STAGE4", DAT_DATA},
    {MUS_STAGE5, "MUS_STAGE5", DAT_DATA},
    {MUS_TITLE, "MUS_TITLE", DAT_DATA},
    {ONEUP, "ONEUP", DAT_SAMPLE},
    {POKE, "POKE", DAT_SAMPLE},
    {PONDREL_DUCK, "PONDREL_DUCK", DAT_BITMAP},
    {PONDREL_JUMP, "PONDREL_JUMP", DAT_BITMAP},
    {PONDREL_RIGHT, "PONDREL_RIGHT", DAT_BITMAP},
    {PONDREL_RIGHT2, "PONDREL_RIGHT2", DAT_BITMAP},
    {PONDREL_SLEEP, "PONDREL_SLEEP", DAT_BITMAP},
    {SNORE, "SNORE", DAT_SAMPLE},
    {SPIKE, "SPIKE", DAT_BITMAP},
    {SPIKE_SIDE, "SPIKE_SIDE", DAT_BITMAP},
    {SUN, "SUN", DAT_BITMAP},
    {TAP, "TAP", ANY_KIND},
    {TITLE, "TITLE", DAT_BITMAP},
    {WIN, "WIN", DAT_SAMPLE},
};

// Because each index equals its position, check_objects can pair the nth non-info object with
// game_objects[n].
constexpr bool in_index_order()
{
    for (int i = 0; i < GAME_OBJECT_COUNT; i++)
        if (game_objects[i].index != i)
            return false;
    return true;
}
static_assert(in_index_order(), "the table must follow the data file's header");

// Reads big-endian numbers and byte runs, never past the end of its range.
class cursor {
public:
    cursor(const unsigned char* bytes, std::size_t size) : at_(bytes), left_(size) {}

    std::size_t left() const { return left_; }

    // On success `where` points at the run and the cursor moves past it; on failure nothing moves.
    bool bytes(std::size_t count, const unsigned char*& where)
    {
        if (count > left_)
            return false;
        where = at_;
        at_ += count;
        left_ -= count;
        return true;
    }

    bool u8(std::uint32_t& value) { return number(1, value); }
    bool u16(std::uint32_t& value) { return number(2, value); }
    bool u32(std::uint32_t& value) { return number(4, value); }

    bool s16(int& value)
    {
        std::uint32_t raw;
        if (!u16(raw))
            return false;
        // Converting through int16_t sign-extends: raw 0xFFE0 gives -32.
        value = static_cast<std::int16_t>(raw);
        return true;
    }

    bool s32(std::int32_t& value)
    {
        std::uint32_t raw;
        if (!u32(raw))
            return false;
        value = static_cast<std::int32_t>(raw);
        return true;
    }

    // Peeks at the next four bytes without consuming them; false when fewer than four are left.
    bool next_is(std::uint32_t id) const
    {
        if (left_ < 4)
            return false;
        return ((std::uint32_t(at_[0]) << 24) | (std::uint32_t(at_[1]) << 16) |
                (std::uint32_t(at_[2]) << 8) | at_[3]) == id;
    }

private:
    // Big-endian: bytes 01 02 give 0x0102, which is 258.
    bool number(int width, std::uint32_t& value)
    {
        const unsigned char* where;
        if (!bytes(width, where))
            return false;
        value = 0;
        for (int i = 0; i < width; i++)
            value = (value << 8) | where[i];
        return true;
    }

    const unsigned char* at_;
    std::size_t left_;
};

// Expands an LZSS stream; false as soon as it would make more than `limit` bytes, having
// made at most one byte more.
bool expand(const unsigned char* packed, std::size_t size, std::size_t limit,
            std::vector<unsigned char>& out)
{
    memory_source source{packed, size};
    PACKFILE* file = open_memory_packfile(source);
    LZSS_UNPACK_DATA* state = create_lzss_unpack_data();
    bool fits = file && state;
    unsigned char block[4096];
    while (fits) {
        // Asks for at most one byte past the limit, so an over-long stream is caught having made
        // one extra byte; the loop only runs while out.size() is within the limit, so this cannot
        // wrap. Example: limit 10 with 8 made gives room 3.
        const std::size_t room = limit - out.size() + 1;
        const int made = lzss_read(file, state, int(std::min(room, sizeof block)), block);
        // Zero or negative from lzss_read ends the stream without clearing fits, so a short stream
        // is not a failure here; callers that know the size compare it themselves.
        if (made <= 0)
            break;
        out.insert(out.end(), block, block + made);
        fits = out.size() <= limit;
    }
    // Either handle may be null when creation failed, in which case fits was false from the start.
    if (state)
        free_lzss_unpack_data(state);
    if (file)
        pack_fclose(file);
    return fits;
}

std::string count_of(std::size_t count, const std::string& thing)
{
    // Example: count_of(1, "byte") gives "1 byte" and count_of(3, "byte") gives "3 bytes".
    return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

std::string kind_name(std::uint32_t kind)
{
    if (kind == DAT_BITMAP)
        return "a picture";
    if (kind == DAT_FONT)
        return "a font";
    if (kind == DAT_SAMPLE)
        return "a sound";
    if (kind == DAT_DATA)
        return "plain data";
    std::string id = "an object of kind '";
    // Spells an unknown kind's four-byte id from its high byte down, showing unprintable bytes as
    // '?'.
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((kind >> shift) & 0xff);
        id += (c >= ' ' && c <= '~') ? c : '?';
    }
    return id + "'";
}

std::string check_bitmap(cursor body)
{
    int depth, w, h;
    if (!body.s16(depth) || !body.s16(w) || !body.s16(h))
        return "its picture header is cut short";
    // Only 32 and -32 pass; 32 stores three bytes per pixel and -32 four, as pixel_bytes below
    // reflects.
    if (depth != 32 && depth != -32)
        return "it is a picture of " + std::to_string(depth) + " bits per pixel, not 32";
    if (w < 1 || h < 1)
        return "it is a picture of " + std::to_string(w) + " x " + std::to_string(h) +
               " pixels, which is no picture at all";
    if (w > WIDEST_PICTURE || h > TALLEST_PICTURE)
        return "it is a picture of " + std::to_string(w) + " x " + std::to_string(h) +
               " pixels, which does not fit the window";
    const std::size_t pixel_bytes = depth == 32 ? 3 : 4;
    // The body after the header must hold exactly the pixels: a 10 x 4 picture at depth 32 needs
    // 120 bytes.
    if (body.left() != std::size_t(w) * std::size_t(h) * pixel_bytes)
        return "its pixels do not match its size";
    return {};
}

std::string check_font(cursor body)
{
    int format;
    std::uint32_t ranges;
    if (!body.s16(format) || !body.u16(ranges))
        return "its font header is cut short";
    if (format != 0)
        return "it is a font in an old format";
    if (ranges < 1 || ranges > std::uint32_t(MOST_FONT_RANGES))
        return "it is a font of " + std::to_string(ranges) + " character ranges";
    // Indexed by character code up to '~'; codes above it are read but not tracked.
    std::vector<bool> covered(LAST_GAME_CHARACTER + 1, false);
    std::int32_t glyphs = 0;
    for (std::uint32_t range = 0; range < ranges; range++) {
        std::uint32_t mono;
        std::int32_t first, last;
        if (!body.u8(mono) || !body.s32(first) || !body.s32(last))
            return "its character ranges are cut short";
        if (mono != 1)
            return "it is a font in colours; the game needs a one-colour font";
        // Written as last - first >= MOST_GLYPHS - glyphs so the running total never passes the
        // cap and no subtraction overflows; a range 32 to 126 adds 95 glyphs.
        if (first < 0 || last < first || last - first >= MOST_GLYPHS - glyphs)
            return "its character range " + std::to_string(first) + " to " + std::to_string(last) +
                   " is not a sane range";
        glyphs += last - first + 1;
        for (std::int32_t c = first; c <= last; c++) {
            int w, h;
            const unsigned char* pixels;
            if (!body.s16(w) || !body.s16(h))
                return "its glyphs are cut short";
            if (w < 1 || h < 1 || w > LARGEST_GLYPH || h > LARGEST_GLYPH)
                return "its glyph for character " + std::to_string(c) + " is " + std::to_string(w) +
                       " x " + std::to_string(h) + " pixels";
            // Each glyph row takes one bit per pixel rounded up to whole bytes: a 9 x 12 glyph
            // takes 2 x 12 = 24 bytes.
            if (!body.bytes(std::size_t((w + 7) / 8) * std::size_t(h), pixels))
                return "its glyphs are cut short";
            if (c <= LAST_GAME_CHARACTER)
                covered[c] = true;
        }
    }
    // Bytes left after the last glyph are refused as well as missing ones.
    if (body.left() != 0)
        return "its glyphs do not fill it";
    for (int c = FIRST_GAME_CHARACTER; c <= LAST_GAME_CHARACTER; c++)
        if (!covered[c])
            return "its font has no glyph for '" + std::string(1, char(c)) + "'";
    return {};
}

std::string check_sample(cursor body)
{
    int bits;
    std::uint32_t rate;
    std::int32_t length;
    if (!body.s16(bits) || !body.u16(rate) || !body.s32(length))
        return "its sound header is cut short";
    // A negative bit count marks two channels: -16 means stereo at 16 bits.
    const int channels = bits < 0 ? 2 : 1;
    const int depth = bits < 0 ? -bits : bits;
    if (depth != 8 && depth != 16)
        return "it is a sound of " + std::to_string(depth) + " bits, not 8 or 16";
    if (rate < 1)
        return "it is a sound with no sample rate";
    if (length < 1 || length > LONGEST_SAMPLE)
        return "it is a sound of " + std::to_string(length) + " frames";
    // Example: 1000 stereo frames at 16 bits must be followed by exactly 1000 x 2 x 2 = 4000
    // bytes.
    if (body.left() != std::size_t(length) * std::size_t(channels) * std::size_t(depth / 8))
        return "its sound data does not match its length";
    return {};
}

// What Allegro's loader would make of an entry that may hold anything: unknown kinds are plain
// bytes to it, the kinds checked here are fine, the rest it would parse unchecked.
bool free_kind_is_safe(std::uint32_t kind)
{
    // The kinds Allegro's loader decodes itself; any other kind passes for the free entry.
    const std::uint32_t parsed_by_allegro[] = {
        DAT_FILE,       DAT_MIDI,     DAT_PATCH,     DAT_FLI,
        DAT_RLE_SPRITE, DAT_C_SPRITE, DAT_XC_SPRITE, DAT_PALETTE,
    };
    for (std::uint32_t parsed : parsed_by_allegro)
        if (kind == parsed)
            return false;
    return true;
}

std::string check_contents(std::uint32_t kind, const unsigned char* body, std::size_t size)
{
    const cursor contents(body, size);
    if (kind == DAT_BITMAP)
        return check_bitmap(contents);
    if (kind == DAT_FONT)
        return check_font(contents);
    if (kind == DAT_SAMPLE)
        return check_sample(contents);
    // Other kinds are kept as raw bytes, so only an empty body is refused.
    if (size == 0)
        return "it is empty";
    return {};
}

std::string check_game_object(const bound_object& expected, std::uint32_t kind,
                              const unsigned char* body, std::size_t size)
{
    const std::string label =
        std::string(expected.name) + " (object " + std::to_string(expected.index) + ")";
    // The free entry accepts any kind outside Allegro's parsed list; every other entry must have
    // exactly its expected kind.
    if (expected.kind == ANY_KIND ? !free_kind_is_safe(kind) : kind != expected.kind)
        return "it is not the game's data file: " + label + " is " + kind_name(kind) +
               (expected.kind == ANY_KIND ? " the game cannot vouch for"
                                          : " where the game needs " + kind_name(expected.kind));
    const std::string wrong = check_contents(kind, body, size);
    // An empty string means the object passed.
    return wrong.empty() ? wrong : "it is damaged: " + label + ": " + wrong;
}

// Skips an object's properties: names and other strings of bounded length.
bool skip_properties(cursor& file)
{
    // Properties come before an object's kind; the loop ends at the first word that is not the
    // property marker.
    while (file.next_is(DAT_PROPERTY)) {
        std::uint32_t magic, id;
        std::int32_t size;
        const unsigned char* text;
        if (!file.u32(magic) || !file.u32(id) || !file.s32(size))
            return false;
        // A negative size or one over 64 KiB is refused before the text is skipped.
        if (size < 0 || size > MOST_PROPERTY_BYTES || !file.bytes(std::size_t(size), text))
            return false;
    }
    return true;
}

std::string too_much_expanded()
{
    // Shifting by 20 gives whole megabytes, rounded down.
    return "it is too large: its compressed parts expand to more than " +
           std::to_string(MOST_EXPANDED_BYTES >> 20) + " MB";
}

// Reads one object's kind and contents, expanding them when they are compressed; what is
// expanded counts against `budget` and is refused before it would pass it.
std::string read_object(cursor& file, std::uint32_t& kind, std::vector<unsigned char>& expanded,
                        const unsigned char*& body, std::size_t& size, std::size_t& budget)
{
    std::int32_t stored, unpacked;
    if (!skip_properties(file))
        return "it is damaged: the properties of an object run past its end";
    if (!file.u32(kind) || !file.s32(stored) || !file.s32(unpacked))
        return "it is damaged: an object's header is cut short";
    if (stored < 0 || !file.bytes(std::size_t(stored), body))
        return "it is damaged: an object runs past the end of the file";
    size = std::size_t(stored);
    // A non-negative unpacked size means the body is stored as is and both sizes must agree; a
    // negative one is minus the expanded size of a compressed body.
    if (unpacked >= 0)
        return unpacked == stored ? "" : "it is damaged: an object's two sizes disagree";
    // Widened to 64 bits before negating, so even the most negative int32 gives a positive size;
    // -5000 gives 5000.
    const std::size_t wanted = std::size_t(-std::int64_t(unpacked));
    if (wanted > budget)
        return too_much_expanded();
    expanded.reserve(wanted);
    // The stream must expand to exactly the size the header gives; fewer bytes count as damage
    // too.
    if (!expand(body, size, wanted, expanded) || expanded.size() != wanted)
        return "it is damaged: a compressed object does not expand to its size";
    budget -= wanted;
    // body now points into `expanded`; the caller keeps it by moving the vector, which keeps its
    // buffer and so this pointer.
    body = expanded.data();
    size = expanded.size();
    return {};
}

// Walks the objects, checks each against the game's catalogue and records it in `record`.
std::string check_objects(cursor file, checked_data_file& record, std::size_t& budget)
{
    std::uint32_t magic;
    std::int32_t count;
    // In a packed file this reads from the start of the expanded bytes; otherwise the file magic
    // was already consumed by the caller.
    if (!file.u32(magic) || magic != DAT_MAGIC)
        return "it is not an Allegro data file";
    if (!file.s32(count) || count < 1 || count > MOST_OBJECTS)
        return "it is damaged: its object count is not sane";
    int game_object = 0;
    for (std::int32_t i = 0; i < count; i++) {
        std::uint32_t kind = 0;
        std::vector<unsigned char> expanded;
        const unsigned char* body = nullptr;
        std::size_t size = 0;
        std::string unreadable = read_object(file, kind, expanded, body, size, budget);
        if (!unreadable.empty())
            return unreadable;
        // Info entries are read and bounds-checked but neither matched nor recorded, and they do
        // not advance game_object.
        if (kind == DAT_INFO_KIND)
            continue;
        // A 41st game object is refused here, before game_objects would be indexed past its end.
        if (game_object == GAME_OBJECT_COUNT)
            return "it is not the game's data file: it holds more than the game's " +
                   std::to_string(GAME_OBJECT_COUNT) + " objects";
        std::string wrong = check_game_object(game_objects[game_object], kind, body, size);
        if (!wrong.empty())
            return wrong;
        // Only compressed objects fill `expanded`; record.expanded owns it so the body pointer
        // recorded next stays valid.
        if (!expanded.empty())
            record.expanded.push_back(std::move(expanded));
        record.objects.push_back({kind, body, size});
        game_object++;
    }
    // A file with 39 game objects reports that it holds 39 objects where the game needs 40.
    if (game_object < GAME_OBJECT_COUNT)
        return "it is not the game's data file: it holds " + count_of(game_object, "object") +
               " where the game needs " + std::to_string(GAME_OBJECT_COUNT);
    // Bytes after the last counted object are refused.
    if (file.left() != 0)
        return "it is damaged: " + count_of(file.left(), "byte") +
               (file.left() == 1 ? " follows" : " follow") + " its last object";
    return {};
}

std::string folder_of(const std::string& path)
{
    // Keeps the trailing slash: /opt/game/bin/run gives /opt/game/bin/, and a bare name gives an
    // empty folder, so the later places are looked for relative to the working directory.
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

data_file_places data_file_places_for(const std::string& executable_path)
{
    char here[4096];
    // If getcwd fails, the working place falls back to "./".
    const std::string working = getcwd(here, sizeof here) ? std::string(here) + "/" : "./";
    const std::string beside = folder_of(executable_path);
    // The search order: the working directory, beside the executable, then a share folder one
    // level above it.
    return {{working + DATA_FILE_NAME, beside + DATA_FILE_NAME,
             beside + "../share/quindle/" + DATA_FILE_NAME}};
}

std::string find_data_file(const data_file_places& where)
{
    for (const std::string& place : where.places) {
        struct stat info;
        // Only "nothing there" sends the search on; anything else names this place.
        if (stat(place.c_str(), &info) == 0 || (errno != ENOENT && errno != ENOTDIR))
            return place;
    }
    // Empty when nothing exists at any of the places.
    return {};
}

std::string check_data_file_bytes(std::vector<unsigned char> bytes, checked_data_file& checked)
{
    // Everything is built in a local record and moved into `checked` only when every check passes.
    checked_data_file record;
    record.bytes = std::move(bytes);
    const std::size_t size = record.bytes.size();
    cursor file(record.bytes.data(), size);
    std::uint32_t magic;
    if (size == 0)
        return "it is empty";
    if (!file.u32(magic) || (magic != F_NOPACK_MAGIC && magic != F_PACK_MAGIC))
        return "it is not an Allegro data file";
    std::size_t budget = MOST_EXPANDED_BYTES;
    // A packed file is one LZSS stream after the four-byte magic; its expansion, up to the whole
    // budget, replaces the raw bytes and the cursor restarts at its start.
    if (magic == F_PACK_MAGIC) {
        std::vector<unsigned char> whole;
        if (!expand(record.bytes.data() + 4, size - 4, budget, whole))
            return too_much_expanded();
        // The whole file's expansion is taken from the budget first, and its compressed objects
        // share what remains.
        budget -= whole.size();
        record.bytes = std::move(whole);
        file = cursor(record.bytes.data(), record.bytes.size());
    }
    std::string wrong = check_objects(file, record, budget);
    if (wrong.empty())
        checked = std::move(record);
    return wrong;
}

std::string check_data_file(const std::string& path, checked_data_file& checked)
{
    const std::string named = "the data file " + path + " ";
    std::vector<unsigned char> bytes;
    const file_read outcome = read_regular_file(path, MOST_DATA_FILE_BYTES, bytes);
    // Each kind of trouble gets its own message; open and read failures quote the system's text
    // for the error number.
    switch (outcome.what) {
    case file_read::trouble::none:
        break;
    case file_read::trouble::folder:
        return named + "is a folder, not a file";
    case file_read::trouble::not_regular:
        return named + "is not a regular file";
    case file_read::trouble::too_large:
        return named + "is far too large to be the game's data file";
    case file_read::trouble::cannot_open:
    case file_read::trouble::cannot_read:
        return "cannot read the data file " + path + ": " +
               std::generic_category().message(outcome.error);
    }
    const std::string wrong = check_data_file_bytes(std::move(bytes), checked);
    if (!wrong.empty())
        return named + "cannot be used: " + wrong;
    // The path is recorded only after the check has filled `checked`.
    checked.path = path;
    return {};
}
