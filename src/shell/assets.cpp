/*
 * Turns a data file that has already been checked into Allegro's in-memory DATAFILE array, and
 * fills the asset catalogue from it by index. Each checked object is rebuilt from its bytes in
 * memory, either through the loader Allegro registered for its kind or as a raw copy. The objects
 * therefore come from the bytes that were checked, not from a second read of the path. load_assets
 * then picks bitmaps, fonts, samples and tunes out by the header's indices and creates the two
 * scratch bitmaps. release_assets frees all of it and resets the catalogue, and the path overload
 * loads only after the check reports no problem.
 */
#include "shell/assets.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "quindle.h"
#include "shell/data_file_check.h"
#include "shell/memory_packfile.h"
#include "shell/state.h"

namespace {

// Allegro's table of the loaders for the kinds it knows, which its own data-file loader uses;
// its public loader reads only from a path, which could hold other bytes by now.
const DATAFILE_TYPE* registered_loader(std::uint32_t kind)
{
    // The first entry whose type matches and has a load function wins. A kind with no such entry
    // gets null, and its object is copied as plain bytes.
    for (int i = 0; i < MAX_DATAFILE_TYPES; i++)
        if (_datafile_type[i].type == int(kind) && _datafile_type[i].load)
            return &_datafile_type[i];
    return nullptr;
}

// As Allegro's loader makes an object: by the loader registered for its kind, or else as its
// plain bytes (tunes and any kind Allegro does not know), in Allegro's own allocation so that
// unload_datafile frees it.
void* build_object(const checked_object& object)
{
    if (const DATAFILE_TYPE* type = registered_loader(object.kind)) {
        // The loader reads the checked bytes through a packfile over memory and is given the
        // object's size, as Allegro's own loader is. The file is closed whatever the loader
        // returns, and a null result passes on as a failure.
        memory_source source{object.contents, object.size};
        PACKFILE* file = open_memory_packfile(source);
        if (!file)
            return nullptr;
        void* made = type->load(file, long(object.size));
        pack_fclose(file);
        return made;
    }
    void* bytes = _al_malloc(object.size);
    if (bytes)
        std::memcpy(bytes, object.contents, object.size);
    return bytes;
}

// The array Allegro's loader would make of the checked objects, ended by DAT_END; null when an
// object cannot be built (what is built so far is freed).
DATAFILE* build_datafile(const checked_data_file& checked)
{
    const std::size_t count = checked.objects.size();
    // The array has one entry more than there are objects, for the DAT_END terminator.
    DATAFILE* data = static_cast<DATAFILE*>(_al_malloc(sizeof(DATAFILE) * (count + 1)));
    if (!data)
        return nullptr;
    // Every entry starts as DAT_END with null data. If a build fails partway, unload_datafile
    // stops at the first unbuilt entry and frees only what was built.
    for (std::size_t i = 0; i <= count; i++)
        data[i] = DATAFILE{nullptr, DAT_END, 0, nullptr};
    for (std::size_t i = 0; i < count; i++) {
        const checked_object& object = checked.objects[i];
        void* made = build_object(object);
        if (!made) {
            unload_datafile(data);
            return nullptr;
        }
        // Each entry keeps the checked kind and size and has no properties.
        data[i] = DATAFILE{made, int(object.kind), long(object.size), nullptr};
    }
    return data;
}

// Casts the entry at `index` to T. The type an index holds follows from the header's indices, so
// the index and T must agree.
template <typename T>
T* handle(DATAFILE* data, int index)
{
    return static_cast<T*>(data[index].dat);
}

}  // namespace

bool load_assets(asset_catalogue& a, const checked_data_file& checked, std::string& why)
{
    // errno is cleared first so that an earlier error is not reported. A failure that leaves errno
    // at 0 is reported as ENOMEM.
    errno = 0;
    DATAFILE* data = build_datafile(checked);
    if (!data) {
        why = "cannot load the data file " + checked.path + ": " +
              std::generic_category().message(errno ? errno : ENOMEM);
        return false;
    }
    // The data file is kept so that release_assets can unload it. Every handle below points into
    // it and is freed along with it.
    a.gamedata = data;
    a.title = handle<BITMAP>(data, TITLE);
    a.pondrel = handle<BITMAP>(data, PONDREL_RIGHT);
    a.pondrel2 = handle<BITMAP>(data, PONDREL_RIGHT2);
    a.pondrel_jump = handle<BITMAP>(data, PONDREL_JUMP);
    a.pondrel_duck = handle<BITMAP>(data, PONDREL_DUCK);
    a.pondrel_sleep = handle<BITMAP>(data, PONDREL_SLEEP);
    a.block = handle<BITMAP>(data, BLOCK);
    a.cloud = handle<BITMAP>(data, CLOUD);
    a.sun = handle<BITMAP>(data, SUN);
    a.moon = handle<BITMAP>(data, MOON);
    a.bush = handle<BITMAP>(data, BUSH);
    a.flower = handle<BITMAP>(data, FLOWER);
    a.carrot = handle<BITMAP>(data, CARROT);
    a.spike = handle<BITMAP>(data, SPIKE);
    a.spike_side = handle<BITMAP>(data, SPIKE_SIDE);
    a.checkpoint_off = handle<BITMAP>(data, CHECKPOINT_OFF);
    a.checkpoint_on = handle<BITMAP>(data, CHECKPOINT_ON);
    const int stages[5] = {MUS_STAGE1, MUS_STAGE2, MUS_STAGE3, MUS_STAGE4, MUS_STAGE5};
    for (int i = 0; i < 5; i++)
        a.leveltune[i] = data[stages[i]].dat;
    a.titletune = data[MUS_TITLE].dat;
    a.creditstune = data[MUS_CREDITS].dat;
    a.pausetune = data[MUS_PAUSE].dat;
    a.gameovertune = data[MUS_GAMEOVER].dat;
    a.blockfont = handle<FONT>(data, BLOCKFONT);
    // These two bitmaps are not part of the data file, so release_assets destroys them separately.
    // draw_enlarged doubles the 200 x 50 text bitmap to 400 x 100.
    a.screenbuffer = create_bitmap(SCREENWIDTH, SCREENHEIGHT);
    a.textbuffer = create_bitmap(200, 50);
    a.jumpsound = handle<SAMPLE>(data, JUMP);
    a.bumpsound = handle<SAMPLE>(data, BUMP);
    a.landsound = handle<SAMPLE>(data, LAND);
    a.deathsound = handle<SAMPLE>(data, DEATH);
    a.winsound = handle<SAMPLE>(data, WIN);
    a.blipsound = handle<SAMPLE>(data, BLIP);
    a.oneupsound = handle<SAMPLE>(data, ONEUP);
    a.lightningsound = handle<SAMPLE>(data, LIGHTNING);
    a.checkpointsound = handle<SAMPLE>(data, CHECKPOINT);
    a.snoresound = handle<SAMPLE>(data, SNORE);
    a.pokesound = handle<SAMPLE>(data, POKE);
    a.backdashsound = handle<SAMPLE>(data, BACKDASH);
    return true;
}

bool load_assets(asset_catalogue& a, const std::string& path, std::string& why)
{
    checked_data_file checked;
    why = check_data_file(path, checked);
    // An empty message means the check passed, and only then are the assets built. A failed load
    // replaces the message with its own.
    return why.empty() && load_assets(a, checked, why);
}

std::vector<tune_object> tune_objects(const asset_catalogue& assets)
{
    std::vector<tune_object> tunes;
    // With nothing loaded, the list is empty.
    if (!assets.gamedata)
        return tunes;
    for (int index : {MUS_CREDITS, MUS_GAMEOVER, MUS_PAUSE, MUS_STAGE1, MUS_STAGE2, MUS_STAGE3,
                      MUS_STAGE4, MUS_STAGE5, MUS_TITLE})
        tunes.push_back(
            {assets.gamedata[index].dat, static_cast<int>(assets.gamedata[index].size)});
    return tunes;
}

void release_assets(asset_catalogue& a)
{
    if (a.gamedata)
        unload_datafile(a.gamedata);
    if (a.screenbuffer)
        destroy_bitmap(a.screenbuffer);
    if (a.textbuffer)
        destroy_bitmap(a.textbuffer);
    // Resetting clears every handle, which left as they were would point into freed memory. A
    // second release then does nothing, and gamedata reads as not loaded.
    a = asset_catalogue{};
}
