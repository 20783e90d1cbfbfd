// Builds data files of the game's 40 objects at their smallest: 1 x 1 pictures, a one-colour
// font of 1 x 1 glyphs for ' ' to '~', one-frame sounds and one-byte tunes. Any object can be
// replaced, so that a file is consistent in every size and still of a shape the game refuses;
// objects may be stored compressed, and the whole file packed, as Allegro's dat tool does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using data_bytes = std::vector<unsigned char>;

struct tiny_object {
    std::uint32_t kind;
    data_bytes contents;
    bool packed = false;
};

data_bytes tiny_picture(int w, int h, int depth = 32);
data_bytes tiny_font(int first, int last, int glyph_w = 1, int glyph_h = 1, int mono = 1);
data_bytes tiny_sound(int bits, int frames);

// The game's objects in index order, each at its smallest.
std::vector<tiny_object> tiny_objects();

// The whole file with a NAME property on every object; objects marked packed are stored
// compressed with Allegro's LZSS.
data_bytes data_file_of(const std::vector<tiny_object>& objects);

// The file packed as a whole, as `dat -c2` writes it.
data_bytes packed_whole(const data_bytes& file);

data_bytes read_bytes(const std::string& path);
// A fresh file under /tmp holding `contents`; the caller removes it.
std::string write_scratch(const data_bytes& contents);
