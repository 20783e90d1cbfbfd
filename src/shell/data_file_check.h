// Proves a data file safe for Allegro's loader before the loader or the window sees it: every
// size inside the file is walked, and every object must be of the kind and shape the game
// binds at its index. A file that passes loads without surprises; one that fails is refused
// with a sentence that says why.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The largest data file the game accepts, far above its own (under 1 MB): no more is read.
constexpr std::size_t MOST_DATA_FILE_BYTES = 64u << 20;
// The most that a file's compressed parts may expand to, all together: the game's own file
// expands to under 1 MB and a window-sized picture to under 2 MB, so 16 MB leaves room for a
// much richer file while a file of packed objects cannot make the game hold hundreds of MB.
constexpr std::size_t MOST_EXPANDED_BYTES = 16u << 20;

// Where the data file is looked for, in order: the working folder, beside the real executable,
// then ../share/quindle from it (where an install puts it). The places are full paths.
struct data_file_places {
    std::string places[3];
};
data_file_places data_file_places_for(const std::string& executable_path);

// The first place where something named quindle.dat exists, or where something stands in the
// way of knowing (a folder that cannot be entered, a symlink loop): the check then says what.
// "" when none of the places exists.
std::string find_data_file(const data_file_places& where);

// One object of a checked data file: its kind and its contents, expanded when they were stored
// compressed, pointing into the record that holds it.
struct checked_object {
    std::uint32_t kind;
    const unsigned char* contents;
    std::size_t size;
};

// A data file's bytes as they were read and checked, and the game's objects found in them in
// index order (the grabber's bookkeeping left out). The loader builds the game's objects from
// this record alone, so the file on disk may change after the check without effect. Move-only:
// the objects point into the record's own buffers.
struct checked_data_file {
    std::string path;
    std::vector<unsigned char> bytes;
    std::vector<std::vector<unsigned char>> expanded;
    std::vector<checked_object> objects;

    checked_data_file() = default;
    checked_data_file(checked_data_file&&) = default;
    checked_data_file& operator=(checked_data_file&&) = default;
    checked_data_file(const checked_data_file&) = delete;
    checked_data_file& operator=(const checked_data_file&) = delete;
};

// "" when the bytes are a data file the game can use, otherwise why not (no path, no full stop).
// The bytes become the record's; `checked` is filled only when they pass.
std::string check_data_file_bytes(std::vector<unsigned char> bytes, checked_data_file& checked);

// Reads the file at `path` once, at most a little past the largest size the game accepts, and
// checks it: "" when usable, otherwise one line naming the file and what is wrong with it
// (unreadable, a folder, empty, too large, damaged, not the game's).
std::string check_data_file(const std::string& path, checked_data_file& checked);
