// Proves a data file safe for Allegro's loader before the loader or the window sees it: every
// size inside the file is walked, and every object must be of the kind and shape the game
// binds at its index. A file that passes loads without surprises; one that fails is refused
// with a sentence that says why.
#pragma once

#include <cstddef>
#include <string>

// Where the data file is looked for, in order: the working folder, beside the real executable,
// then ../share/quindle from it (where an install puts it). The places are full paths.
struct data_file_places {
    std::string places[3];
};
data_file_places data_file_places_for(const std::string& executable_path);

// The first place where something named quindle.dat exists, or "" when there is none.
std::string find_data_file(const data_file_places& where);

// "" when the bytes are a data file the game can use, otherwise why not (no path, no full stop).
std::string check_data_file_bytes(const unsigned char* bytes, std::size_t size);

// Reads the file at `path` and checks it: "" when usable, otherwise one line naming the file
// and what is wrong with it (missing, unreadable, a folder, empty, damaged, not the game's).
std::string check_data_file(const std::string& path);
