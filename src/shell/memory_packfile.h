// A read-only Allegro packfile over bytes in memory: Allegro's own decoders and loaders read
// the data file's checked bytes through it, never the file on disk.
#pragma once

#include <cstddef>

struct PACKFILE;

// The bytes not yet read; the packfile reads through it, so it must outlive the packfile.
struct memory_source {
    const unsigned char* at;
    std::size_t left;
};

// Null when Allegro cannot allocate the packfile; close it with pack_fclose.
PACKFILE* open_memory_packfile(memory_source& source);
