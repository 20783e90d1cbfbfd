/*
 * Writes small Allegro data files byte by byte for tests. put32 and put16 write big-endian fields,
 * and tiny_picture, tiny_font and tiny_sound build object bodies. data_file_of frames those bodies
 * as an unpacked file with a NAME property on each object. Compression comes from Allegro itself:
 * lzss_stream writes through a packed PACKFILE to a scratch file, and both objects stored
 * compressed and packed_whole use it.
 */
#include "tiny_data_file.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "quindle.h"

namespace {

// Most significant byte first: 0x01020304 appends 01 02 03 04.
void put32(data_bytes& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(value >> shift));
}

// Only the low 16 bits of value are kept; 22050 appends 0x56 0x22.
void put16(data_bytes& out, int value)
{
    out.push_back(static_cast<unsigned char>(value >> 8));
    out.push_back(static_cast<unsigned char>(value));
}

// Object names in index order; data_file_of names any object past the 40th "EXTRA".
const char* const names[] = {
    "BACKDASH",
    "BLIP",
    "BLOCK",
    "BLOCKFONT",
    "BUMP",
    "BUSH",
    "CARROT",
    "CHECKPOINT",
    "CHECKPOINT_OFF",
    "CHECKPOINT_ON",
    "CLOUD",
    "DEATH",
    "FLOWER",
    "JUMP",
    "LAND",
    "LIGHTNING",
    "MOON",
    "MUS_CREDITS",
    "MUS_GAMEOVER",
    "MUS_PAUSE",
    "MUS_STAGE1",
    "MUS_STAGE2",
    "MUS_STAGE3",
    "MUS_STAGE4",
    "MUS_STAGE5",
    "MUS_TITLE",
    "ONEUP",
    "POKE",
    "PONDREL_DUCK",
    "PONDREL_JUMP",
    "PONDREL_RIGHT",
    "PONDREL_RIGHT2",
    "PONDREL_SLEEP",
    "SNORE",
    "SPIKE",
    "SPIKE_SIDE",
    "SUN",
    "TAP",
    "TITLE",
    "WIN",
};

// Allegro's LZSS stream of `bytes`: what its packed writer puts after the pack magic.
data_bytes lzss_stream(const unsigned char* bytes, std::size_t size)
{
    // Allegro opens files by path, so an empty scratch file is made first and pack_fopen writes
    // over it.
    const std::string path = write_scratch({});
    PACKFILE* out = pack_fopen(path.c_str(), F_WRITE_PACKED);
    EXPECT_NE(out, nullptr);
    EXPECT_EQ(pack_fwrite(bytes, long(size), out), long(size));
    // Closing flushes what the packer still holds, so the file is read back only after this.
    pack_fclose(out);
    data_bytes packed = read_bytes(path);
    std::remove(path.c_str());
    packed.erase(packed.begin(), packed.begin() + 4);
    return packed;
}

}  // namespace

data_bytes read_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file; a path that cannot be opened gives an empty vector.
    return data_bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string write_scratch(const data_bytes& contents)
{
    // mkstemp replaces the trailing X's in place, so the template must be a writable array.
    char path[] = "/tmp/quindle-check-XXXXXX";
    const int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    // A failed write is only a non-fatal test failure, and the path is still returned.
    EXPECT_EQ(write(fd, contents.data(), contents.size()), ssize_t(contents.size()));
    close(fd);
    return path;
}

data_bytes packed_whole(const data_bytes& file)
{
    data_bytes out;
    put32(out, F_PACK_MAGIC);
    // The first four bytes of file, its no-pack magic, give way to the pack magic, and only the
    // rest is compressed; file must hold at least four bytes.
    const data_bytes stream = lzss_stream(file.data() + 4, file.size() - 4);
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

data_bytes tiny_picture(int w, int h, int depth)
{
    data_bytes out;
    put16(out, depth);
    put16(out, w);
    put16(out, h);
    // Bytes per pixel by depth: -32 gives 4, 32 or 24 give 3, 8 gives 1, any other 2; a 2 x 3
    // picture at 32 gets 18 bytes after its 6-byte header.
    const int pixel = depth == -32 ? 4 : depth == 32 || depth == 24 ? 3 : depth == 8 ? 1 : 2;
    out.resize(out.size() + std::size_t(w) * std::size_t(h) * pixel, 0x40);
    return out;
}

data_bytes tiny_font(int first, int last, int glyph_w, int glyph_h, int mono)
{
    data_bytes out;
    put16(out, 0);
    put16(out, 1);
    out.push_back(static_cast<unsigned char>(mono));
    put32(out, std::uint32_t(first));
    put32(out, std::uint32_t(last));
    // Glyph rows are padded to whole bytes: a 9-wide, 2-high glyph takes 2 x 2 = 4 bytes.
    const std::size_t glyph_bytes = std::size_t((glyph_w + 7) / 8) * std::size_t(glyph_h);
    for (int c = first; c <= last; c++) {
        put16(out, glyph_w);
        put16(out, glyph_h);
        out.resize(out.size() + glyph_bytes, 0xff);
    }
    return out;
}

data_bytes tiny_sound(int bits, int frames)
{
    data_bytes out;
    put16(out, bits);
    put16(out, 22050);
    put32(out, std::uint32_t(frames));
    const int depth = bits < 0 ? -bits : bits;
    // A negative bits value doubles the data: tiny_sound(16, 1) appends 2 bytes, tiny_sound(-16,
    // 1) appends 4.
    out.resize(out.size() + std::size_t(frames) * (bits < 0 ? 2 : 1) * (depth / 8), 0x80);
    return out;
}

std::vector<tiny_object> tiny_objects()
{
    std::vector<tiny_object> objects;
    for (int i = 0; i < 40; i++) {
        const std::string name = names[i];
        // Kinds are picked partly by quindle.h index and partly by name prefix, so the names table
        // must list objects in the order of those indexes.
        if (i == BLOCKFONT)
            objects.push_back({DAT_FONT, tiny_font(' ', '~')});
        else if (name.rfind("MUS_", 0) == 0)
            objects.push_back({DAT_DATA, {0x2a}});
        else if (i == BACKDASH || i == BLIP || i == BUMP || i == CHECKPOINT || i == DEATH ||
                 i == JUMP || i == LAND || i == LIGHTNING || i == ONEUP || i == POKE ||
                 i == SNORE || i == TAP || i == WIN)
            objects.push_back({DAT_SAMPLE, tiny_sound(16, 1)});
        else
            objects.push_back({DAT_BITMAP, tiny_picture(1, 1)});
    }
    return objects;
}

data_bytes data_file_of(const std::vector<tiny_object>& objects)
{
    data_bytes out;
    put32(out, F_NOPACK_MAGIC);
    put32(out, DAT_MAGIC);
    put32(out, std::uint32_t(objects.size()));
    for (std::size_t i = 0; i < objects.size(); i++) {
        const std::string name = i < 40 ? names[i] : "EXTRA";
        put32(out, DAT_PROPERTY);
        put32(out, DAT_NAME);
        put32(out, std::uint32_t(name.size()));
        out.insert(out.end(), name.begin(), name.end());
        const data_bytes& contents = objects[i].contents;
        const data_bytes stored =
            objects[i].packed ? lzss_stream(contents.data(), contents.size()) : contents;
        // The second field is the stored length and the third the unpacked one, negated when
        // packed: 10 bytes packed to 7 give 7 then -10.
        const std::int32_t size = std::int32_t(contents.size());
        put32(out, objects[i].kind);
        put32(out, std::uint32_t(stored.size()));
        put32(out, std::uint32_t(objects[i].packed ? -size : size));
        out.insert(out.end(), stored.begin(), stored.end());
    }
    return out;
}
