// The data file check against damaged copies of the real quindle.dat: everything it lets
// through must load and bind in Allegro; everything cut short or bent out of shape must be
// refused with a reason. Copies re-saved by Allegro's own `dat` tool must pass and bind. The
// objects are built from the bytes that were checked, whatever the file on disk becomes.
#include <allegro.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "quindle.h"
#include "shell/assets.h"
#include "shell/data_file_check.h"
#include "tiny_data_file.h"

namespace {

using bytes = data_bytes;

// Runs the check on bytes in memory and keeps only its verdict. An empty string is a pass;
// anything else is the reason for refusing. The objects it builds into `checked` are dropped on
// return.
std::string check(const bytes& b)
{
    checked_data_file checked;
    return check_data_file_bytes(b, checked);
}

// Same as check, but it reads the file at `path` first, so the verdict can also be about reading
// it, as the on-disk tests below show.
std::string check_file(const std::string& path)
{
    checked_data_file checked;
    return check_data_file(path, checked);
}

// Offset of an object's kind, found from its NAME property (names are kept in the file).
std::size_t kind_offset(const bytes& file, const std::string& name)
{
    // The needle is the NAME property as stored: the four letters, then a big-endian 32-bit length
    // written as three zero bytes and one length byte, then the name itself. It therefore only
    // finds names shorter than 256 characters. For "BLOCK" it is NAME, 0, 0, 0, 5, BLOCK, 13 bytes
    // in all, and the offset returned is just past the name.
    std::string needle = std::string("NAME") + std::string(3, '\0') + char(name.size()) + name;
    const std::string whole(file.begin(), file.end());
    const std::size_t at = whole.find(needle);
    EXPECT_NE(at, std::string::npos) << name;
    return at + needle.size();
}

// Where an object's own contents begin: after its kind and its two sizes.
std::size_t contents_offset(const bytes& file, const std::string& name)
{
    // Four bytes of kind plus two four-byte sizes: 4 + 4 + 4 = 12.
    return kind_offset(file, name) + 12;
}

void put_be32(bytes& file, std::size_t at, std::uint32_t value)
{
    // Writes the most significant byte first, so 0x00100000 lands as 00 10 00 00. `at + 3` must
    // lie inside the file.
    for (int i = 0; i < 4; i++)
        file[at + i] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

// Loads a file the check passed and binds the game's handles to it.
void expect_loads_and_binds(const std::string& path)
{
    // Besides loading, it checks that a named handle is the very pointer in the loaded object
    // array and that a few entries have the kinds the game expects. A positive text_length shows
    // the font can measure text.
    asset_catalogue a;
    std::string why;
    ASSERT_TRUE(load_assets(a, path, why)) << why;
    EXPECT_EQ(a.pondrel, a.gamedata[PONDREL_RIGHT].dat);
    EXPECT_EQ(a.gamedata[PONDREL_RIGHT].type, DAT_BITMAP);
    EXPECT_EQ(a.gamedata[BLOCKFONT].type, DAT_FONT);
    EXPECT_EQ(a.gamedata[WIN].type, DAT_SAMPLE);
    EXPECT_EQ(a.gamedata[MUS_TITLE].type, DAT_DATA);
    EXPECT_GT(text_length(a.blockfont, "LIVES 3"), 0);
    // Reached only when the load succeeded, since the assertion above returns from this helper.
    release_assets(a);
}

void expect_loads_and_binds(const bytes& contents)
{
    // The loader takes a path, so bytes in memory go through a scratch file, which is removed
    // afterwards.
    const std::string path = write_scratch(contents);
    expect_loads_and_binds(path);
    std::remove(path.c_str());
}

class data_file_check : public testing::Test {
protected:
    // The real file is read once for the whole suite and shared. Every test copies it before
    // changing bytes, so no test sees another's damage.
    static void SetUpTestSuite() { original = new bytes(read_bytes(QUINDLE_DATA_FILE)); }
    static void TearDownTestSuite() { delete original; }
    // Fails each test early when the built file is missing or far too short to be the real one.
    void SetUp() override { ASSERT_GT(original->size(), 100000u); }

    static bytes* original;
};
bytes* data_file_check::original = nullptr;

TEST_F(data_file_check, passes_the_built_file_and_copies_that_dat_saved_again)
{
    EXPECT_EQ(check(*original), "");
    for (const char* copy : {"with_info.dat", "objects_packed.dat", "file_packed.dat"}) {
        SCOPED_TRACE(copy);
        const std::string path = std::string(QUINDLE_RESAVED_DIR) + "/" + copy;
        // Each re-saved copy must really differ from the built file; otherwise passing it would
        // prove nothing new.
        EXPECT_NE(read_bytes(path), *original);
        EXPECT_EQ(check_file(path), "");
        expect_loads_and_binds(path);
    }
}

TEST_F(data_file_check, refuses_every_file_cut_short)
{
    // Allegro's loader crashes or hangs on all of these; every length must be refused, so
    // try every one inside the first objects, around every object's start, and across the rest.
    std::set<std::size_t> lengths;
    // Every length below 4096 bytes, which covers the header and the first objects byte by byte.
    for (std::size_t n = 0; n < 4096; n++)
        lengths.insert(n);
    // Past that, one length every 1021 bytes up to the end.
    for (std::size_t n = 4096; n < original->size(); n += 1021)
        lengths.insert(n);
    const std::string whole(original->begin(), original->end());
    // Each "prop" marks the start of an object's property list. Lengths from two bytes before it
    // to 39 after it cut through property headers, names, and the kind and sizes that follow; the
    // set drops lengths already added.
    for (std::size_t at = whole.find("prop"); at != std::string::npos;
         at = whole.find("prop", at + 1))
        for (std::size_t n = at - 2; n < at + 40 && n < original->size(); n++)
            lengths.insert(n);
    // The longest cut, one byte short. The full length is never tried, since the whole file
    // passes.
    lengths.insert(original->size() - 1);
    for (std::size_t n : lengths) {
        // n is always below the file's size, so the copy is a proper prefix.
        const bytes cut(original->begin(), original->begin() + n);
        EXPECT_NE(check(cut), "") << "cut to " << n << " bytes";
    }
}

TEST_F(data_file_check, every_single_byte_change_it_passes_loads_and_binds)
{
    // The bytes that steer the loader: each object's properties, kind, sizes and the start of
    // its contents; then a spread of bytes anywhere. Changed contents of a picture or a
    // sound are harmless and pass; anything the check lets through must load.
    std::vector<std::size_t> positions = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    // Each "prop" found adds its twelve bytes: the marker, the property's own kind and its
    // four-byte length.
    const std::string whole(original->begin(), original->end());
    for (std::size_t at = whole.find("prop"); at != std::string::npos;
         at = whole.find("prop", at + 1))
        for (std::size_t p = at; p < at + 12; p++)
            positions.push_back(p);
    // At least one object of each kind the file holds: sounds, a picture, the font and a tune.
    const char* names[] = {"BACKDASH", "BLOCK", "BLOCKFONT", "MUS_TITLE", "TAP", "TITLE", "WIN"};
    for (const char* name : names) {
        // Each offset is found in a copy of the whole file: once a name, not once a byte.
        const std::size_t end = contents_offset(*original, name) + 40;
        for (std::size_t p = kind_offset(*original, name); p < end; p++)
            positions.push_back(p);
    }
    // A fixed seed gives the same 300 random positions on every run, so a failure can be
    // reproduced.
    std::mt19937 random(9);
    for (int i = 0; i < 300; i++)
        positions.push_back(random() % original->size());

    int passed = 0, refused = 0;
    // Each position is changed three ways by XOR: its lowest bit, its highest bit, and all eight
    // bits. Positions may repeat; repeats only cost time.
    for (std::size_t p : positions)
        for (unsigned char flip : {0x01, 0x80, 0xff}) {
            // A fresh copy for each change, so exactly one byte differs from the original.
            bytes changed = *original;
            changed[p] ^= flip;
            // An empty verdict is a pass, and a passed file must then load and bind, whatever byte
            // was changed.
            if (check(changed).empty()) {
                SCOPED_TRACE("byte " + std::to_string(p) + " changed by " + std::to_string(flip));
                expect_loads_and_binds(changed);
                passed++;
            } else {
                refused++;
            }
        }
    // Both outcomes happen: the sweep reaches bytes that matter and bytes that do not.
    EXPECT_GT(passed, 100);
    EXPECT_GT(refused, 100);
}

// One kind of damage. `what` names it for the trace, `apply` changes a copy of the file in place,
// and `reason` is text that the refusal must contain.
struct damage {
    const char* what;
    void (*apply)(bytes&);
    const char* reason;
};

// Offsets are computed on the copy being damaged, and each entry gets a fresh copy. The name's
// length sits 4 bytes before the name, so for "BLOCK" it starts at kind_offset minus 5 minus 4.
// The two sizes occupy kind+4 to kind+11, so flipping the low bit at kind+11 makes the second size
// differ by one. Offset 8 holds the object count, overwritten as 39, 1 or 41 against the game's
// 40.
const damage damages[] = {
    {"one byte of the font's last character (657 MB in Allegro's loader)",
     [](bytes& f) { f[contents_offset(f, "BLOCKFONT") + 10] = 0xff; }, "BLOCKFONT"},
    {"one byte of the title's height (75 MB in Allegro's loader)",
     [](bytes& f) { f[contents_offset(f, "TITLE") + 4] = 0x7f; }, "TITLE"},
    {"a sound longer than its data",
     [](bytes& f) { put_be32(f, contents_offset(f, "JUMP") + 4, 0x00100000); }, "JUMP"},
    {"a picture where a sound belongs",
     [](bytes& f) { put_be32(f, kind_offset(f, "JUMP"), DAT_BITMAP); }, "not the game's"},
    {"a nested data file in the free entry",
     [](bytes& f) { put_be32(f, kind_offset(f, "TAP"), DAT_FILE); }, "TAP"},
    {"one object fewer", [](bytes& f) { put_be32(f, 8, 39); }, "holds 39 objects where"},
    {"a single object", [](bytes& f) { put_be32(f, 8, 1); }, "holds 1 object where"},
    {"one object more", [](bytes& f) { put_be32(f, 8, 41); }, "damaged"},
    {"a stray byte at the end", [](bytes& f) { f.push_back(0); }, "1 byte follows its last object"},
    {"an object whose two sizes disagree", [](bytes& f) { f[kind_offset(f, "BLOCK") + 11] ^= 1; },
     "disagree"},
    {"a name property running off the end",
     [](bytes& f) { put_be32(f, kind_offset(f, "BLOCK") - 5 - 4, 0x7fffffff); }, "properties"},
    {"a pack magic over plain objects", [](bytes& f) { f[3] = '!'; }, "it "},
    {"some other kind of file",
     [](bytes& f) {
         // The file is replaced by the six-byte GIF signature.
         f.assign({'G', 'I', 'F', '8', '9', 'a'});
     },
     "not an Allegro data file"},
    {"an empty file", [](bytes& f) { f.clear(); }, "empty"},
};

// Each damage must be refused, and the reason must contain the expected text. That text mostly
// names the object at fault, so the reader is told where.
TEST_F(data_file_check, refuses_damage_that_would_mislead_the_loader_and_says_where)
{
    for (const damage& d : damages) {
        SCOPED_TRACE(d.what);
        bytes changed = *original;
        d.apply(changed);
        const std::string why = check(changed);
        EXPECT_NE(why, "");
        EXPECT_NE(why.find(d.reason), std::string::npos) << why;
    }
}

// The TAP entry's kind is set to an ID the code uses nowhere else. The check lets it through and
// the load still binds every handle.
TEST_F(data_file_check, lets_the_unused_entry_hold_plain_bytes_of_any_kind)
{
    bytes changed = *original;
    put_be32(changed, kind_offset(changed, "TAP"), DAT_ID('X', 'Y', 'Z', 'W'));
    EXPECT_EQ(check(changed), "");
    expect_loads_and_binds(changed);
}

// Files consistent in every size, built from the smallest objects, with one object replaced.
struct reshaped {
    const char* what;
    // Position in tiny_objects() to replace; the game's header constants such as TITLE serve as
    // indices.
    int index;
    tiny_object object;
    const char* refusal;  // "" when the game can use it
};

// Refusals are matched as substrings and name the offending measure, such as "801 x 1". The last
// four cases have an empty refusal and must pass and load.
const reshaped reshapes[] = {
    {"a picture wider than the window", TITLE, {DAT_BITMAP, tiny_picture(801, 1)}, "801 x 1"},
    {"a picture taller than the window", SUN, {DAT_BITMAP, tiny_picture(1, 601)}, "1 x 601"},
    {"a picture of no pixels", BLOCK, {DAT_BITMAP, tiny_picture(0, 0)}, "0 x 0"},
    {"a picture at 24 bits per pixel", BLOCK, {DAT_BITMAP, tiny_picture(2, 2, 24)}, "24 bits"},
    {"a font without '~'", BLOCKFONT, {DAT_FONT, tiny_font(' ', '}')}, "no glyph for '~'"},
    {"a font from 'A' on", BLOCKFONT, {DAT_FONT, tiny_font('A', '~')}, "no glyph for ' '"},
    {"a font in colours", BLOCKFONT, {DAT_FONT, tiny_font(' ', '~', 1, 1, 8)}, "colours"},
    {"a font of huge glyphs", BLOCKFONT, {DAT_FONT, tiny_font(' ', '~', 300, 1)}, "300 x 1"},
    {"a sound of 12 bits", JUMP, {DAT_SAMPLE, tiny_sound(12, 1)}, "12 bits"},
    {"a sound of no frames", JUMP, {DAT_SAMPLE, tiny_sound(16, 0)}, "0 frames"},
    {"an empty tune", MUS_TITLE, {DAT_DATA, {}}, "empty"},
    {"a palette in the free entry", TAP, {DAT_PALETTE, data_bytes(1024, 0)}, "cannot vouch"},
    {"a data file in the free entry", TAP, {DAT_FILE, {0, 0, 0, 0}}, "cannot vouch"},
    {"a picture with alpha", PONDREL_RIGHT, {DAT_BITMAP, tiny_picture(44, 48, -32)}, ""},
    {"a stereo 8-bit sound", JUMP, {DAT_SAMPLE, tiny_sound(-8, 3)}, ""},
    {"a picture in the free entry", TAP, {DAT_BITMAP, tiny_picture(3, 3)}, ""},
    {"a font of every Latin-1 character", BLOCKFONT, {DAT_FONT, tiny_font(32, 255, 9, 20)}, ""},
};

// The file of smallest objects is the baseline: it must pass and load, so each refusal below is
// due to the one object replaced.
TEST(data_file_shapes, smallest_objects_pass_and_each_shape_is_judged)
{
    const data_bytes smallest = data_file_of(tiny_objects());
    EXPECT_EQ(check(smallest), "");
    expect_loads_and_binds(smallest);
    for (const reshaped& r : reshapes) {
        SCOPED_TRACE(r.what);
        // A fresh list for each case, so only one object differs from the baseline.
        std::vector<tiny_object> objects = tiny_objects();
        objects[r.index] = r.object;
        const data_bytes file = data_file_of(objects);
        const std::string why = check(file);
        // An empty refusal means the game can use the shape, so the file must pass and also load
        // and bind. Otherwise only the reason is checked, not whether a load would fail.
        if (*r.refusal == '\0') {
            EXPECT_EQ(why, "");
            expect_loads_and_binds(file);
        } else {
            EXPECT_NE(why.find(r.refusal), std::string::npos) << why;
        }
    }
}

TEST(data_file_shapes, the_grabbers_info_may_stand_anywhere_but_no_other_extra_object)
{
    // An object of kind "info", as the grabber writes, with one byte of contents.
    const tiny_object info{DAT_ID('i', 'n', 'f', 'o'), {'x'}};
    std::vector<tiny_object> objects = tiny_objects();
    // Inserted at position 3 and then at the front, so the file holds 42 objects: one info object
    // inside the list and one ahead of it. The check must skip both and still count the game's 40.
    objects.insert(objects.begin() + 3, info);
    objects.insert(objects.begin(), info);
    const data_bytes with_info = data_file_of(objects);
    EXPECT_EQ(check(with_info), "");
    expect_loads_and_binds(with_info);

    objects = tiny_objects();
    // A forty-first object of plain data is refused, unlike the info objects.
    objects.push_back({DAT_DATA, {1}});
    EXPECT_NE(check(data_file_of(objects)).find("more than the game's 40"), std::string::npos);
}

TEST(data_file_shapes, every_input_the_fuzzer_kept_is_refused_or_loads)
{
    // Each saved fuzzer input must either be refused or load and bind.
    DIR* folder = opendir(QUINDLE_FUZZ_CORPUS);
    ASSERT_NE(folder, nullptr) << QUINDLE_FUZZ_CORPUS;
    int inputs = 0;
    while (const dirent* entry = readdir(folder)) {
        // Skips hidden names, which also covers the "." and ".." entries that readdir returns.
        if (entry->d_name[0] == '.')
            continue;
        SCOPED_TRACE(entry->d_name);
        const std::string path = std::string(QUINDLE_FUZZ_CORPUS) + "/" + entry->d_name;
        if (check_file(path).empty())
            expect_loads_and_binds(path);
        inputs++;
    }
    closedir(folder);
    // Stops an empty or misnamed folder from passing with nothing tested.
    EXPECT_GT(inputs, 0);
}

TEST(data_file_places, are_the_working_folder_beside_the_game_and_its_share_folder)
{
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    // The game's path is given rather than looked up, so the second and third places follow from
    // it; the third keeps "..", unnormalised. The first comes from the working folder that getcwd
    // reports.
    const data_file_places where = data_file_places_for("/opt/game/bin/quindle");
    EXPECT_EQ(where.places[0], std::string(here) + "/quindle.dat");
    EXPECT_EQ(where.places[1], "/opt/game/bin/quindle.dat");
    EXPECT_EQ(where.places[2], "/opt/game/bin/../share/quindle/quindle.dat");
}

TEST(data_file_on_disk, says_what_is_wrong_with_the_file_itself)
{
    // mkdtemp replaces XXXXXX in place, so `folder` becomes the new folder's path.
    char folder[] = "/tmp/quindle-disk-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string dir = folder;
    // A missing file is reported with its path and the system's error text.
    EXPECT_EQ(check_file(dir + "/none.dat"),
              "cannot read the data file " + dir + "/none.dat: No such file or directory");
    EXPECT_NE(check_file(dir).find("is a folder"), std::string::npos);
    std::ofstream(dir + "/empty.dat").close();
    EXPECT_NE(check_file(dir + "/empty.dat").find("it is empty"), std::string::npos);
    EXPECT_NE(check_file(dir + "/empty.dat").find(dir + "/empty.dat"), std::string::npos);
    // find_data_file returns the first place where something exists, here the empty file, even
    // though the check refuses it. The missing file before it is passed over.
    EXPECT_EQ(find_data_file({{dir + "/none.dat", dir + "/empty.dat", dir}}), dir + "/empty.dat");
    // When nothing exists at any place, the result is empty.
    EXPECT_EQ(find_data_file({{dir + "/a", dir + "/b", dir + "/c"}}), "");
    std::remove((dir + "/empty.dat").c_str());
    rmdir(folder);
}

TEST(data_file_on_disk, the_search_goes_on_only_where_nothing_is_there)
{
    // A place that cannot be reached is not a place without a data file: the search stops
    // there and the check says what stands in the way.
    char folder[] = "/tmp/quindle-places-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string dir = folder;
    std::ofstream(dir + "/plain").close();
    // A symbolic link named loop points at itself, so any path through it fails with too many
    // levels of links rather than with not found.
    ASSERT_EQ(symlink("loop", (dir + "/loop").c_str()), 0);
    const std::string missing = dir + "/none/quindle.dat";
    const std::string under_a_file = dir + "/plain/quindle.dat";
    const std::string in_a_loop = dir + "/loop/quindle.dat";
    // A missing folder, a path under a plain file, and a missing file all count as nothing there,
    // so the search ends with no result.
    EXPECT_EQ(find_data_file({{missing, under_a_file, dir + "/none.dat"}}), "");
    // The search stops at the looping path and returns it, although dir/plain after it exists.
    EXPECT_EQ(find_data_file({{missing, in_a_loop, dir + "/plain"}}), in_a_loop);
    EXPECT_EQ(check_file(in_a_loop),
              "cannot read the data file " + in_a_loop + ": Too many levels of symbolic links");
    std::remove((dir + "/loop").c_str());
    std::remove((dir + "/plain").c_str());
    rmdir(folder);
}

// The smallest objects with the title picture of a given size, to tell two files apart by.
bytes tiny_file_with_title(int w, int h, bool objects_packed = false)
{
    // Every object is smallest except the title, whose width and height tell the checked file from
    // the one that later replaces it.
    std::vector<tiny_object> objects = tiny_objects();
    objects[TITLE] = {DAT_BITMAP, tiny_picture(w, h)};
    // When asked, every object is stored packed, so the loader must expand each one.
    for (tiny_object& object : objects)
        object.packed = objects_packed;
    return data_file_of(objects);
}

// A way the file on disk changes between the check and the load. `other` is a different valid
// file, for the changes that need one.
struct later_change {
    const char* what;
    void (*apply)(const std::string& path, const bytes& other);
};

const later_change later_changes[] = {
    {"replaced by another file, as a package upgrade does",
     [](const std::string& path, const bytes& other) {
         // rename replaces the path in one step, so the checked file's name now leads to other
         // contents.
         const std::string fresh = write_scratch(other);
         ASSERT_EQ(std::rename(fresh.c_str(), path.c_str()), 0);
     }},
    {"rewritten in place",
     [](const std::string& path, const bytes& other) {
         // Truncates and then writes the other file's bytes under the same path.
         std::ofstream(path, std::ios::binary | std::ios::trunc)
             .write(reinterpret_cast<const char*>(other.data()), std::streamsize(other.size()));
     }},
    {"cut short",
     [](const std::string& path, const bytes&) { ASSERT_EQ(truncate(path.c_str(), 40), 0); }},
    {"grown",
     [](const std::string& path, const bytes&) {
         // Appends 1 << 20 bytes of 'x'.
         std::ofstream(path, std::ios::binary | std::ios::app) << std::string(1 << 20, 'x');
     }},
    {"removed", [](const std::string& path, const bytes&) { std::remove(path.c_str()); }},
};

TEST(data_file_load, builds_what_was_checked_whatever_the_file_becomes_afterwards)
{
    // The 5 x 7 title marks the replacement; every checked file has a 3 x 2 title.
    const bytes other = tiny_file_with_title(5, 7);
    // The same file in three forms: plain, each object packed, and packed as a whole.
    const std::pair<const char*, bytes> checked_files[] = {
        {"plain", tiny_file_with_title(3, 2)},
        {"objects packed", tiny_file_with_title(3, 2, true)},
        {"packed whole", packed_whole(tiny_file_with_title(3, 2))},
    };
    for (const auto& [form, contents] : checked_files)
        for (const later_change& change : later_changes) {
            SCOPED_TRACE(std::string(form) + ", then " + change.what);
            const std::string path = write_scratch(contents);
            checked_data_file checked;
            // The check must pass before the file is changed.
            ASSERT_EQ(check_data_file(path, checked), "");
            change.apply(path, other);
            asset_catalogue a;
            std::string why;
            // Loads from `checked`, not from the path. A 3 x 2 title after each change shows the
            // objects were built from the bytes the check read.
            ASSERT_TRUE(load_assets(a, checked, why)) << why;
            EXPECT_EQ(a.title->w, 3);
            EXPECT_EQ(a.title->h, 2);
            EXPECT_GT(text_length(a.blockfont, "LIVES 3"), 0);
            release_assets(a);
            std::remove(path.c_str());
        }
}

// Everything the game can see of an object: its kind, its recorded size and its contents.
void expect_same_object(const DATAFILE& want, const DATAFILE& got)
{
    // The kinds must match before the contents are cast by them, hence ASSERT.
    ASSERT_EQ(got.type, want.type);
    EXPECT_EQ(got.size, want.size);
    if (want.type == DAT_BITMAP) {
        const BITMAP* w = static_cast<BITMAP*>(want.dat);
        const BITMAP* g = static_cast<BITMAP*>(got.dat);
        ASSERT_EQ(g->w, w->w);
        ASSERT_EQ(g->h, w->h);
        ASSERT_EQ(bitmap_color_depth(const_cast<BITMAP*>(g)),
                  bitmap_color_depth(const_cast<BITMAP*>(w)));
        // Compares w * 4 bytes per row, the row length at 32 bits per pixel; the depths were
        // compared just before.
        for (int y = 0; y < w->h; y++)
            ASSERT_EQ(std::memcmp(g->line[y], w->line[y], std::size_t(w->w) * 4), 0) << "row " << y;
    } else if (want.type == DAT_SAMPLE) {
        const SAMPLE* w = static_cast<SAMPLE*>(want.dat);
        const SAMPLE* g = static_cast<SAMPLE*>(got.dat);
        ASSERT_EQ(g->len, w->len);
        EXPECT_EQ(g->bits, w->bits);
        EXPECT_EQ(g->stereo, w->stereo);
        EXPECT_EQ(g->freq, w->freq);
        // Bytes per frame: 16-bit stereo gives 2 * 2 = 4. len counts frames, so the compare covers
        // len * frame_bytes bytes.
        const std::size_t frame_bytes = (w->bits / 8) * (w->stereo ? 2 : 1);
        EXPECT_EQ(std::memcmp(g->data, w->data, w->len * frame_bytes), 0);
    } else if (want.type == DAT_FONT) {
        FONT* w = static_cast<FONT*>(want.dat);
        FONT* g = static_cast<FONT*>(got.dat);
        EXPECT_EQ(text_height(g), text_height(w));
        // Fonts are compared by height and by the width of each printable ASCII character, not
        // pixel by pixel.
        for (int c = ' '; c <= '~'; c++)
            EXPECT_EQ(text_length(g, std::string(1, char(c)).c_str()),
                      text_length(w, std::string(1, char(c)).c_str()));
    } else {
        // Any other kind, tunes included, is compared as raw bytes over the recorded size.
        EXPECT_EQ(std::memcmp(got.dat, want.dat, std::size_t(want.size)), 0);
    }
}

TEST_F(data_file_check, builds_the_same_objects_as_allegros_own_loader)
{
    const std::string files[] = {
        QUINDLE_DATA_FILE,
        std::string(QUINDLE_RESAVED_DIR) + "/with_info.dat",
        std::string(QUINDLE_RESAVED_DIR) + "/objects_packed.dat",
        std::string(QUINDLE_RESAVED_DIR) + "/file_packed.dat",
    };
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        // Allegro's own loader is the reference, run on files the check passes.
        DATAFILE* allegros = load_datafile(path.c_str());
        ASSERT_NE(allegros, nullptr);
        asset_catalogue a;
        std::string why;
        ASSERT_TRUE(load_assets(a, path, why)) << why;
        int game_index = 0;
        for (int i = 0; allegros[i].type != DAT_END; i++) {
            // Info objects are in Allegro's array but not in the game's, so they are skipped
            // without advancing the game's index.
            if (allegros[i].type == DAT_ID('i', 'n', 'f', 'o'))
                continue;
            SCOPED_TRACE("object " + std::to_string(game_index));
            expect_same_object(allegros[i], a.gamedata[game_index++]);
        }
        // Exactly 40 game objects, followed in the game's array by the DAT_END terminator.
        EXPECT_EQ(game_index, 40);
        EXPECT_EQ(a.gamedata[40].type, DAT_END);
        release_assets(a);
        unload_datafile(allegros);
    }
}

// A 16-bit sound whose contents take `share` of the expansion limit, and a few bytes more.
tiny_object sound_of_share(double share, bool packed)
{
    // A 16-bit mono sound takes 2 bytes per frame, so the contents hold share *
    // MOST_EXPANDED_BYTES bytes plus 2000 more. With share 1/3, two such sounds stay under the
    // limit and three exceed it by about 6000 bytes.
    const int frames = int(double(MOST_EXPANDED_BYTES) * share / 2) + 1000;
    return {DAT_SAMPLE, tiny_sound(16, frames), packed};
}

bytes with_sounds(const std::vector<tiny_object>& sounds)
{
    // Up to three sounds replace JUMP, LAND and WIN in that order; places.at throws on a fourth.
    const std::array<int, 3> places = {JUMP, LAND, WIN};
    std::vector<tiny_object> objects = tiny_objects();
    for (std::size_t i = 0; i < sounds.size(); i++)
        objects[places.at(i)] = sounds[i];
    return data_file_of(objects);
}

TEST(data_file_shapes, compressed_parts_expand_to_no_more_than_the_limit_in_all)
{
    const std::string too_large = "its compressed parts expand to more than 16 MB";
    const tiny_object third = sound_of_share(1.0 / 3, true);
    const tiny_object plain_third = sound_of_share(1.0 / 3, false);

    // Two packed thirds expand to about two thirds of the limit, so the file passes and loads.
    const bytes two_packed = with_sounds({third, third});
    EXPECT_EQ(check(two_packed), "");
    expect_loads_and_binds(two_packed);

    // Three exceed the limit only through their extra frames, so the limit applies to the total
    // across objects, not to any one object.
    EXPECT_NE(check(with_sounds({third, third, third})).find(too_large), std::string::npos);
    // Plain objects are bounded by the file's own size instead...
    const bytes three_plain = with_sounds({plain_third, plain_third, plain_third});
    EXPECT_EQ(check(three_plain), "");
    // ... but packed as a whole they are expanded all the same.
    EXPECT_NE(check(packed_whole(three_plain)).find(too_large), std::string::npos);

    // One object that says it expands past the limit is refused before it is expanded.
    std::vector<tiny_object> objects = tiny_objects();
    // A packed TAP object of three bytes whose second size is overwritten next.
    objects[TAP] = {DAT_DATA, {1, 2, 3}, true};
    bytes claims_too_much = data_file_of(objects);
    // The second size, eight bytes past the kind, becomes the negated count of one byte over the
    // limit. The check takes it as a packed object's expanded size.
    put_be32(claims_too_much, kind_offset(claims_too_much, "TAP") + 8,
             std::uint32_t(-std::int32_t(MOST_EXPANDED_BYTES + 1)));
    EXPECT_NE(check(claims_too_much).find(too_large), std::string::npos);
}

}  // namespace
