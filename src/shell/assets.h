// The asset catalogue: handles borrowed from the loaded data file "quindle.dat", bound by
// index, and the two off-screen bitmaps the game draws into.
#pragma once

#include <string>
#include <vector>

struct BITMAP;
struct FONT;
struct SAMPLE;
struct DATAFILE;
struct checked_data_file;

struct asset_catalogue {
    DATAFILE* gamedata = nullptr;

    BITMAP* title = nullptr;
    BITMAP* pondrel = nullptr;
    BITMAP* pondrel2 = nullptr;
    BITMAP* pondrel_jump = nullptr;
    BITMAP* pondrel_duck = nullptr;
    BITMAP* pondrel_sleep = nullptr;
    BITMAP* block = nullptr;
    BITMAP* cloud = nullptr;
    BITMAP* sun = nullptr;
    BITMAP* moon = nullptr;
    BITMAP* bush = nullptr;
    BITMAP* flower = nullptr;
    BITMAP* carrot = nullptr;
    BITMAP* spike = nullptr;
    BITMAP* spike_side = nullptr;
    BITMAP* checkpoint_off = nullptr;
    BITMAP* checkpoint_on = nullptr;
    const void* leveltune[5] = {};
    const void* titletune = nullptr;
    const void* creditstune = nullptr;
    const void* pausetune = nullptr;
    const void* gameovertune = nullptr;
    FONT* blockfont = nullptr;

    BITMAP* screenbuffer = nullptr;
    BITMAP* textbuffer = nullptr;

    SAMPLE* jumpsound = nullptr;
    SAMPLE* bumpsound = nullptr;
    SAMPLE* landsound = nullptr;
    SAMPLE* deathsound = nullptr;
    SAMPLE* winsound = nullptr;
    SAMPLE* blipsound = nullptr;
    SAMPLE* oneupsound = nullptr;
    SAMPLE* lightningsound = nullptr;
    SAMPLE* checkpointsound = nullptr;
    SAMPLE* snoresound = nullptr;
    SAMPLE* pokesound = nullptr;
    SAMPLE* backdashsound = nullptr;
};

// Builds the game's objects from the bytes that check_data_file passed (the file is not read
// again), takes every handle and creates the two off-screen bitmaps. Returns false, with `why`
// filled in, when an object cannot be built.
bool load_assets(asset_catalogue& assets, const checked_data_file& checked, std::string& why);

// Checks the data file at `path`, then loads what was checked; `why` says which failed.
bool load_assets(asset_catalogue& assets, const std::string& path, std::string& why);

// A tune object of the loaded data file and the size the file records for it.
struct tune_object {
    const void* data;
    int size;
};
std::vector<tune_object> tune_objects(const asset_catalogue& assets);

// Unloads the data file, then destroys the two bitmaps.
void release_assets(asset_catalogue& assets);
