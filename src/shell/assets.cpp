#include "shell/assets.h"

#include <allegro.h>

#include <algorithm>

#include "quindle.h"
#include "shell/state.h"

namespace {

// `dat` appends the grabber's hidden bookkeeping when it saves a file. Moving such entries
// behind the game's objects keeps every object at the index the header gives it; the array
// still owns them all.
void move_grabber_info_last(DATAFILE* data)
{
    const int info = DAT_ID('i', 'n', 'f', 'o');
    int end = 0;
    while (data[end].type != DAT_END)
        end++;
    std::stable_partition(data, data + end, [info](const DATAFILE& d) { return d.type != info; });
}

template <typename T>
T* handle(DATAFILE* data, int index)
{
    return static_cast<T*>(data[index].dat);
}

}  // namespace

bool load_assets(asset_catalogue& a, const std::string& path, std::string& why)
{
    DATAFILE* data = load_datafile(path.c_str());
    if (!data) {
        why = "Allegro could not load the data file " + path;
        return false;
    }
    move_grabber_info_last(data);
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
    a.screenbuffer = create_bitmap(SCREENWIDTH, SCREENHEIGHT);
    a.textbuffer = create_bitmap(200, 50);
    a.title_runs = get_rle_sprite(a.title);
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

std::vector<tune_object> tune_objects(const asset_catalogue& assets)
{
    std::vector<tune_object> tunes;
    if (!assets.gamedata)
        return tunes;
    for (int index : {MUS_CREDITS, MUS_GAMEOVER, MUS_PAUSE, MUS_STAGE1, MUS_STAGE2, MUS_STAGE3,
                      MUS_STAGE4, MUS_STAGE5, MUS_TITLE})
        tunes.push_back({assets.gamedata[index].dat, static_cast<int>(assets.gamedata[index].size)});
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
    if (a.title_runs)
        destroy_rle_sprite(a.title_runs);
    a = asset_catalogue{};
}
